#include "config_core/app_rule_edits.h"

#include <algorithm>
#include <stdexcept>

#include "platform/folders.h"
#include "platform/peer_messages.h"
#include "platform/settings_lock.h"
#include "profile/shared_names.h"

namespace zor {
namespace {

// `change` says whether it changed anything; nothing is written or told when it did not.
template <typename Change>
AppRulesEditOutcome Edit(const AppRulesPlace& place, IPeerMessenger& monitor, Change change) {
    AppRulesEditOutcome outcome;
    {
        const SettingsLock lock = SettingsLock::Acquire(place.lockFolder);
        outcome.parsed = LoadAppRules(place.file);
        if (!change(outcome.parsed.rules)) {
            outcome.result = AppRuleEditResult::NoSuchRule;
            return outcome;
        }
        SaveAppRules(place.file, outcome.parsed.rules, outcome.parsed.skippedLines);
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
    return Edit(place, monitor, [&](AppRules& rules) {
        const auto same = std::ranges::find_if(
            rules.rules, [&](const AppRule& r) { return SameApplication(r, rule); });
        if (same != rules.rules.end()) {
            same->profile = rule.profile;
        } else {
            if (rules.rules.empty()) rules.following = true;
            rules.rules.push_back(rule);
        }
        return true;
    });
}

AppRulesEditOutcome RemoveAppRule(const AppRulesPlace& place, IPeerMessenger& monitor,
                                  const std::string& application, std::optional<MatchBy> by) {
    return Edit(place, monitor, [&](AppRules& rules) {
        return std::erase_if(rules.rules, [&](const AppRule& r) {
                   return (!by || r.by == *by) && SameApplication(r, AppRule{r.by, application, 0});
               }) != 0;
    });
}

AppRulesEditOutcome SetAppFollowing(const AppRulesPlace& place, IPeerMessenger& monitor, bool on) {
    return Edit(place, monitor, [&](AppRules& rules) {
        rules.following = on;
        return true;
    });
}

}  // namespace zor
