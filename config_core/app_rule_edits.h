#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app_profiles/app_rules.h"
#include "platform/peer_messenger.h"

namespace zor {

// Where the rules live and which lock guards them; the user's own by default.
struct AppRulesPlace {
    std::filesystem::path file;
    std::filesystem::path lockFolder;  // the settings folder of SettingsLock
    [[nodiscard]] static AppRulesPlace User();
};

enum class AppRuleEditResult {
    Done,       // written, and the monitor told
    NoSuchRule  // nothing to remove: the file was left as it was
};

struct AppRulesEditOutcome {
    AppRuleEditResult result = AppRuleEditResult::Done;
    // The file as it stands now, its problems numbered by its lines now.
    ParsedAppRules parsed;
};

// Each is one read-change-write under the settings lock: the file is read again, only the lines
// the edit concerns are changed (the user's comments, blank lines and broken lines stay where
// they stand), it is written and a running monitor is told (a missing one is no error).
// Throw SettingsLockError when the lock is not had, std::system_error when the file cannot be
// read or written; AddAppRule throws std::invalid_argument for a name with a line break.

// A rule for the same application only takes the new profile; the first rule of all switches
// following on, as a user adding one expects it to work.
[[nodiscard]] AppRulesEditOutcome AddAppRule(const AppRulesPlace& place, IPeerMessenger& monitor,
                                             const AppRule& rule);
// Every rule for `application` (looked at the `by` way only, when given).
[[nodiscard]] AppRulesEditOutcome RemoveAppRule(const AppRulesPlace& place, IPeerMessenger& monitor,
                                                const std::string& application,
                                                std::optional<MatchBy> by = std::nullopt);
[[nodiscard]] AppRulesEditOutcome SetAppFollowing(const AppRulesPlace& place,
                                                  IPeerMessenger& monitor, bool on);

}  // namespace zor
