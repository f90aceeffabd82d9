#pragma once

#include <chrono>
#include <optional>

#include "app_profiles/app_rules.h"

namespace zor {

// Alt+Tab across several windows moves the focus many times within this; only the window that
// keeps it counts.
inline constexpr std::chrono::milliseconds kFocusSettleTime{150};
// An editor saving the rules file changes it several times at once; it is read once they end.
inline constexpr std::chrono::milliseconds kRulesSettleTime{100};

// Which profile the mouse should have for the window in front. A profile chosen by hand (the
// window, zorctl, the mouse's own button) is the base: it comes back when the focus leaves every
// application with a rule. The caller waits kFocusSettleTime after the last focus change, then
// asks Decide.
class AppFollower {
public:
    explicit AppFollower(int baseProfile) : base_(baseProfile) {}

    void SetRules(AppRules rules) { rules_ = std::move(rules); }
    [[nodiscard]] const AppRules& Rules() const { return rules_; }
    void SetPaused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool Paused() const { return paused_; }
    // Following is on and not paused.
    [[nodiscard]] bool Active() const { return rules_.following && !paused_; }

    void ChosenByHand(int profile) { base_ = profile; }
    [[nodiscard]] int Base() const { return base_; }

    // The profile to switch to for `focused` (nullopt: the desktop cannot tell) while
    // `activeProfile` is active; nullopt when nothing is to change.
    [[nodiscard]] std::optional<int> Decide(const std::optional<ActiveWindow>& focused,
                                            int activeProfile) const;

private:
    AppRules rules_;
    bool paused_ = false;
    int base_ = 0;
};

}  // namespace zor
