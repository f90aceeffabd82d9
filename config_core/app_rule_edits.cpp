#include "config_core/app_rule_edits.h"

#include <stdexcept>

#include "platform/folders.h"
#include "platform/peer_messages.h"
#include "platform/settings_lock.h"
#include "profile/shared_names.h"

namespace zor {
namespace {

// `change` gives the file after the edit, or nullopt when nothing is to change: then nothing
// is written or told.
template <typename Change>
AppRulesEditOutcome Edit(const AppRulesPlace& place, IPeerMessenger& monitor, Change change) {
    AppRulesEditOutcome outcome;
    {
        const SettingsLock lock = SettingsLock::Acquire(place.lockFolder);
        outcome.parsed = LoadAppRules(place.file);
        std::optional<ParsedAppRules> changed = change(outcome.parsed);
        if (!changed) {
            outcome.result = AppRuleEditResult::NoSuchRule;
            return outcome;
        }
        outcome.parsed = std::move(*changed);
        SaveAppRules(place.file, outcome.parsed);
    }
    // Told after the lock is let go: the monitor reads the file under it.
    (void)monitor.SendPeerMessage(std::string(kMonitorWindowClass), MSG_APP_RULES_CHANGED, 0, 0);
    return outcome;
}

}  // namespace

AppRulesPlace AppRulesPlace::User() {
    return {AppRulesPath(), XdgUserFolders().SettingsBase()};
}

AppRulesEditOutcome AddAppRule(const AppRulesPlace& place, IPeerMessenger& monitor,
                               const AppRule& rule) {
    // Written as it is, a line break would make lines of its own of the rest.
    if (rule.application.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument("an application name is one line of text");
    }
    return Edit(place, monitor, [&](const ParsedAppRules& parsed) -> std::optional<ParsedAppRules> {
        if (parsed.rules.rules.empty()) return WithRule(WithFollowing(parsed, true), rule);
        return WithRule(parsed, rule);
    });
}

AppRulesEditOutcome RemoveAppRule(const AppRulesPlace& place, IPeerMessenger& monitor,
                                  const std::string& application, std::optional<MatchBy> by) {
    return Edit(place, monitor, [&](const ParsedAppRules& parsed) -> std::optional<ParsedAppRules> {
        ParsedAppRules without = WithoutRules(parsed, application, by);
        if (without.lines.size() == parsed.lines.size()) return std::nullopt;
        return without;
    });
}

AppRulesEditOutcome SetAppFollowing(const AppRulesPlace& place, IPeerMessenger& monitor, bool on) {
    return Edit(place, monitor, [&](const ParsedAppRules& parsed) -> std::optional<ParsedAppRules> {
        return WithFollowing(parsed, on);
    });
}

}  // namespace zor
