#include "app_profiles/app_follower.h"

namespace zor {

std::optional<int> AppFollower::Decide(const std::optional<ActiveWindow>& focused,
                                       int activeProfile) const {
    // A window nobody can name fires no rule and does not end one either: the profile stays.
    if (!Active() || !focused) return std::nullopt;
    const int wanted = MatchAppRule(rules_, *focused).value_or(base_);
    if (wanted == activeProfile) return std::nullopt;
    return wanted;
}

}  // namespace zor
