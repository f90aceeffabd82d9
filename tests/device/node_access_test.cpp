/*
 * Checks how the access rights of a device node are read and shown. ACL attributes are built byte
 * by byte as a header plus 8-byte entries and given to the parser, while owner and mode come from
 * a real file in a temporary folder. The last test covers the text forms.
 */
#include "device/node_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One 8-byte entry: tag, permissions, id, little-endian.
void Entry(Bytes& acl, std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    // The low byte goes first, so permissions 6 become the bytes 06 00.
    for (const std::uint32_t v : {std::uint32_t{tag}, std::uint32_t{permissions}}) {
        acl.push_back(static_cast<std::uint8_t>(v));
        acl.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    for (int i = 0; i < 4; ++i) acl.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
}

// The 4-byte header that has to come before the entries; only the low byte of version is used.
Bytes Acl(std::uint32_t version = 2) {
    return {static_cast<std::uint8_t>(version), 0, 0, 0};
}

TEST(PosixAcl, NamedEntriesWithTheMaskAppliedAndOddAttributesRefused) {
    // Six entries go in and two come out: the user 1000 and the group 27. The mask 4 cuts both, 6
    // & 4 and 7 & 4 each giving 4.
    Bytes seatUser = Acl();
    Entry(seatUser, 0x01, 6, 0xFFFFFFFF);
    Entry(seatUser, 0x02, 6, 1000);
    Entry(seatUser, 0x04, 0, 0xFFFFFFFF);
    Entry(seatUser, 0x08, 7, 27);
    Entry(seatUser, 0x10, 4, 0xFFFFFFFF);  // the mask leaves read only
    Entry(seatUser, 0x20, 0, 0xFFFFFFFF);
    const auto parsed = ParsePosixAcl(seatUser);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2U);
    EXPECT_FALSE((*parsed)[0].isGroup);
    EXPECT_EQ((*parsed)[0].id, 1000U);
    EXPECT_EQ((*parsed)[0].permissions, 4U);
    EXPECT_TRUE((*parsed)[1].isGroup);
    EXPECT_EQ((*parsed)[1].id, 27U);
    EXPECT_EQ((*parsed)[1].permissions, 4U);

    Bytes truncated = seatUser;
    truncated.pop_back();
    Bytes version1 = Acl(1);
    Entry(version1, 0x02, 6, 1000);
    Bytes unknownTag = Acl();
    Entry(unknownTag, 0x40, 6, 1000);
    Bytes badPermissions = Acl();
    Entry(badPermissions, 0x02, 0x10, 1000);
    // One oddity refuses the whole attribute, not just its entry: no header, half a header, 51
    // bytes instead of 52, another version, an unknown tag, or permission bits beyond rwx.
    for (const Bytes& odd :
         {Bytes{}, Bytes{2, 0}, truncated, version1, unknownTag, badPermissions}) {
        EXPECT_FALSE(ParsePosixAcl(odd)) << odd.size() << " bytes";
    }
    EXPECT_TRUE(ParsePosixAcl(Acl()));  // an ACL of no entries is still one
}

TEST(NodeAccess, OwnerAndModeOfANodeAndTheReasonForAMissingOne) {
    test::TempDir dir;
    const auto node = dir.Path() / "hidraw3";
    test::WriteFileBytes(node, {});
    // Set explicitly because the umask decides the mode of a new file.
    ASSERT_EQ(::chmod(node.c_str(), 0640), 0);
    // Starts at -1 to show that success sets it to 0.
    int error = -1;
    const auto access = ReadNodeAccess(node, error);
    ASSERT_TRUE(access);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(access->mode, 0640U);
    EXPECT_EQ(access->owner, ::geteuid());
    EXPECT_FALSE(access->aclDamaged);

    EXPECT_FALSE(ReadNodeAccess(dir.Path() / "hidraw9", error));
    EXPECT_EQ(error, ENOENT);
}

TEST(NodeAccess, NamesFallBackToNumbersAndPermissionsReadAsLs) {
    EXPECT_EQ(UserName(0), "root");
    // Too large for a signed 32-bit number, so a signed conversion would show up as a minus sign.
    EXPECT_EQ(UserName(4000000000U), "4000000000");
    EXPECT_EQ(GroupName(4000000001U), "4000000001");
    EXPECT_EQ(PermissionText(6), "rw-");
    EXPECT_EQ(PermissionText(5), "r-x");
    EXPECT_EQ(AclEntryText({false, 0, 6}), "user:root:rw-");
}

}  // namespace
}  // namespace zor
