#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zor {

// A named user or group entry of a POSIX access ACL, with the mask already applied.
struct AclEntry {
    bool isGroup = false;
    std::uint32_t id = 0;
    unsigned permissions = 0;  // rwx bits, 4 2 1
};

// Who may open a device node.
struct NodeAccess {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;  // permission bits only
    std::vector<AclEntry> acl;
    bool aclDamaged = false;  // an ACL is set but could not be read as one
};

// The extended attribute's bytes (version 2, then 8-byte entries); nullopt when they are not an
// ACL.
[[nodiscard]] std::optional<std::vector<AclEntry>> ParsePosixAcl(
    std::span<const std::uint8_t> bytes);

// nullopt with `error` (errno) when the node cannot be looked at.
[[nodiscard]] std::optional<NodeAccess> ReadNodeAccess(const std::filesystem::path& node,
                                                       int& error);

// "alice", or the number when the system knows no such name.
[[nodiscard]] std::string UserName(uid_t uid);
[[nodiscard]] std::string GroupName(gid_t gid);
// "rw-" for 6.
[[nodiscard]] std::string PermissionText(unsigned bits);
// "user:alice:rw-".
[[nodiscard]] std::string AclEntryText(const AclEntry& entry);

}  // namespace zor
