/*
 * Finds out who may open a device node and puts the answer into short texts. ReadNodeAccess takes
 * owner, group and mode from stat and hands the raw ACL attribute to ParsePosixAcl, which refuses
 * the whole attribute when one part of it is malformed. AclEntryText joins the name and permission
 * helpers into one line per entry.
 */
#include "device/node_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include "platform/byte_order.h"

namespace zor {

namespace {

constexpr std::uint32_t kAclVersion = 2;
constexpr std::uint16_t kTagUserObj = 0x01;
constexpr std::uint16_t kTagUser = 0x02;
constexpr std::uint16_t kTagGroupObj = 0x04;
constexpr std::uint16_t kTagGroup = 0x08;
constexpr std::uint16_t kTagMask = 0x10;
constexpr std::uint16_t kTagOther = 0x20;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 8;
// Far above what any real node carries; a larger attribute is not looked at.
constexpr std::size_t kMaxAclBytes = 4096;

}  // namespace

std::optional<std::vector<AclEntry>> ParsePosixAcl(std::span<const std::uint8_t> bytes) {
    // Checked first so that the loads below stay inside the span: 28 bytes are a header and three
    // entries, 30 bytes are refused. A header alone passes and gives an empty list.
    if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kEntrySize != 0) {
        return std::nullopt;
    }
    if (LoadLE<std::uint32_t>(bytes) != kAclVersion) return std::nullopt;
    std::vector<AclEntry> named;
    // Without a mask entry nothing is held back, as 7 keeps all three bits.
    unsigned mask = 7;
    for (std::size_t at = kHeaderSize; at < bytes.size(); at += kEntrySize) {
        const auto tag = LoadLE<std::uint16_t>(bytes.subspan(at));
        const unsigned permissions = LoadLE<std::uint16_t>(bytes.subspan(at + 2));
        const std::uint32_t id = LoadLE<std::uint32_t>(bytes.subspan(at + 4));
        if (permissions > 7) return std::nullopt;
        switch (tag) {
            case kTagUser:
            case kTagGroup:
                named.push_back({tag == kTagGroup, id, permissions});
                break;
            case kTagMask:
                mask = permissions;
                break;
            case kTagUserObj:
            case kTagGroupObj:
            case kTagOther:
                break;
            default:
                return std::nullopt;
        }
    }
    // Applied only after the loop, because the mask entry may follow the named entries it limits.
    // An entry of 6 (rw-) under a mask of 4 (r--) ends as 4.
    for (AclEntry& entry : named) entry.permissions &= mask;
    return named;
}

std::optional<NodeAccess> ReadNodeAccess(const std::filesystem::path& node, int& error) {
    struct stat st {};
    if (::stat(node.c_str(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    // From here on the call succeeds: a damaged ACL shows in aclDamaged, while `error` stays 0 and
    // owner, group and mode remain usable.
    error = 0;
    NodeAccess access;
    access.owner = st.st_uid;
    access.group = st.st_gid;
    access.mode = st.st_mode & 07777;
    std::uint8_t buffer[kMaxAclBytes];
    const ssize_t n = ::getxattr(node.c_str(), "system.posix_acl_access", buffer, sizeof buffer);
    if (n >= 0) {
        const auto entries = ParsePosixAcl(std::span(buffer, static_cast<std::size_t>(n)));
        if (entries) {
            access.acl = *entries;
        } else {
            access.aclDamaged = true;
        }
    } else if (errno == ERANGE) {
        // ERANGE says the attribute is larger than the buffer, so an ACL is there but was not
        // read.
        access.aclDamaged = true;
    }
    // ENODATA (no ACL) and ENOTSUP (a file system without ACLs) leave the mode bits alone in
    // charge.
    return access;
}

std::string UserName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // An unknown ID gives a return value of 0 with a null result, so both are checked. A failed
    // lookup, such as an entry too large for the buffer, ends in the number too.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return found->gr_name;
    }
    return std::to_string(gid);
}

std::string PermissionText(unsigned bits) {
    return {(bits & 4U) != 0 ? 'r' : '-', (bits & 2U) != 0 ? 'w' : '-',
            (bits & 1U) != 0 ? 'x' : '-'};
}

std::string AclEntryText(const AclEntry& entry) {
    return std::string(entry.isGroup ? "group:" : "user:") +
           (entry.isGroup ? GroupName(entry.id) : UserName(entry.id)) + ':' +
           PermissionText(entry.permissions);
}

}  // namespace zor
