// The main form's share of a profile per application: the rules, the window in front, the switch.
#include <sys/socket.h>

#include <QAction>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStringList>
#include <algorithm>

#include "config_core/apply_pipeline.h"
#include "monitor_app/tzormonmain.h"
#include "platform/peer_messages.h"
#include "platform/settings_lock.h"
#include "profile/shared_names.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcFollow, "zor.monitor.follow", QtWarningMsg)

// The X server went away: its socket reads as closed. Without this the notifier would fire
// for ever on a descriptor that stays readable.
[[nodiscard]] bool PeerClosed(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

void TZORMONMAIN::ReloadAppRules() {
    const std::filesystem::path path = AppRulesPath();
    ParsedAppRules parsed = LoadAppRules(path);
    TellRulesProblems(parsed.problems);
    const bool same = parsed.rules == follower_.Rules();
    follower_.SetRules(std::move(parsed.rules));
    OpenOrCloseRulesWatch();
    OpenOrCloseFocusWatch();
    FollowTitlesIfARuleNeedsThem();
    // A rule for the window in front, or following just switched on, counts without a focus
    // change.
    if (watch_ && !same) focusSettle_.start();
}

void TZORMONMAIN::OpenOrCloseRulesWatch() {
    if (!follower_.Rules().following) {
        // Nothing wakes the monitor while nothing is followed.
        rulesSettle_.stop();
        rulesNotifier_.reset();
        rulesWatch_.reset();
        return;
    }
    if (rulesWatch_) return;
    std::string why;
    rulesWatch_ = FileChangeWatch::Open(AppRulesPath(), why);
    if (!rulesWatch_) {
        qCWarning(lcFollow) << "hand edits of the rules file are seen only at the next start:"
                            << QString::fromStdString(why);
        return;
    }
    rulesNotifier_ = std::make_unique<QSocketNotifier>(rulesWatch_->Fd(), QSocketNotifier::Read);
    connect(rulesNotifier_.get(), &QSocketNotifier::activated, this,
            [this] { RunGuarded("rules file", [this] { RulesFileEvents(); }); });
    // A change between the read and the watch would be missed.
    rulesSettle_.start();
}

void TZORMONMAIN::RulesFileEvents() {
    if (rulesWatch_ && rulesWatch_->TakeEvents()) rulesSettle_.start();
}

void TZORMONMAIN::TellRulesProblems(const std::vector<RulesProblem>& problems) {
    // The file is read at every change of it: a broken line is told once, also when lines
    // above it came or went meanwhile.
    std::vector<RulesProblem> fresh;
    for (const RulesProblem& problem : problems) {
        const bool told = std::any_of(
            problemsTold_.begin(), problemsTold_.end(), [&](const RulesProblem& earlier) {
                return earlier.text == problem.text && earlier.reason == problem.reason;
            });
        if (!told) fresh.push_back(problem);
    }
    problemsTold_ = problems;
    if (fresh.empty()) return;
    QStringList lines{Translate(ZOR_TEXT("THESE LINES OF %1 WERE SKIPPED:"))
                          .arg(QString::fromStdString(AppRulesPath().string()))};
    for (const RulesProblem& problem : fresh) {
        lines << Translate(ZOR_TEXT("LINE %1: %2"))
                     .arg(problem.line)
                     .arg(QString::fromStdString(problem.reason));
    }
    ShowWarning(lines.join(QLatin1Char('\n')));
}

void TZORMONMAIN::OpenOrCloseFocusWatch() {
    if (!follower_.Active() || !s_.makeActiveWindowWatch) {
        // No X connection and no wake-up while nothing is followed.
        focusSettle_.stop();
        watchNotifier_.reset();
        watch_.reset();
        return;
    }
    if (watch_) return;
    watch_ = s_.makeActiveWindowWatch();
    if (!watch_) {
        qCInfo(lcFollow) << "the window in front cannot be known here; no rule fires";
        return;
    }
    FollowTitlesIfARuleNeedsThem();
    if (watch_->Fd() < 0) return;
    watchNotifier_ = std::make_unique<QSocketNotifier>(watch_->Fd(), QSocketNotifier::Read);
    connect(watchNotifier_.get(), &QSocketNotifier::activated, this,
            [this] { RunGuarded("focus change", [this] { FocusEvents(); }); });
}

void TZORMONMAIN::FollowTitlesIfARuleNeedsThem() {
    if (!watch_) return;
    const std::vector<AppRule>& rules = follower_.Rules().rules;
    watch_->FollowTitles(std::any_of(
        rules.begin(), rules.end(), [](const AppRule& rule) { return rule.by == MatchBy::Title; }));
}

void TZORMONMAIN::FocusEvents() {
    if (!watch_) return;
    if (watch_->TakeEvents()) {
        // Alt+Tab across several windows: only the one that keeps the focus counts.
        focusSettle_.start();
        return;
    }
    if (PeerClosed(watch_->Fd())) {
        qCWarning(lcFollow) << "the X display closed; the window in front is no longer followed";
        focusSettle_.stop();
        watchNotifier_.reset();
        watch_.reset();
    }
}

void TZORMONMAIN::FocusSettled() {
    if (!watch_) return;
    const std::optional<int> wanted = follower_.Decide(watch_->Current(), activeProfile_);
    if (wanted) SwitchProfileForRule(*wanted);
    // A change that came in while the window was read waits in the watch, where the notifier
    // does not see it.
    if (watch_ && watch_->TakeEvents()) focusSettle_.start();
}

void TZORMONMAIN::SetAppProfilesPaused(bool paused) {
    follower_.SetPaused(paused);
    OpenOrCloseFocusWatch();
    if (watch_) focusSettle_.start();
}

void TZORMONMAIN::SwitchProfileForRule(int profile) {
    qCDebug(lcFollow) << "switching to profile" << profile;
    const std::string config(kConfigWindowClass);
    if (s_.messenger.FindPeerWindow(config)) {
        // The window writes the mouse as its own profile button does; while a dialog or an
        // apply runs it holds the request. Its selection comes back as MSG_SETTINGS_APPLIED.
        ruleEcho_ = profile;
        if (s_.messenger.SendPeerMessage(config, MSG_SELECT_PROFILE,
                                         static_cast<std::uintptr_t>(profile), 0)) {
            NoticeProfileSwitched(profile);
            return;
        }
        ruleEcho_.reset();  // gone meanwhile: written here
    }
    {
        const SettingsLock lock = SettingsLock::Acquire(s_.dm.Folders().SettingsBase());
        // What the other programs stored meanwhile stays; only the active profile changes.
        s_.dm.LoadAllProfileInfoFromRegistry();
        if (!SwitchAndStoreProfile(s_.dm, profile)) return;
    }
    if (const std::uint32_t error = WriteActiveProfileToMouse(s_.dm, *uiHIDData1, profile)) {
        // No mouse, or it vanished: the stored profile is what it gets when it comes.
        qCInfo(lcFollow) << "the mouse was not reached, error" << error;
    }
    activeProfile_ = profile;
    ReloadCurrentProfile();
    (void)WriteActiveProfileID(profile);
    NoticeProfileSwitched(profile);
}

void TZORMONMAIN::NoticeProfileSwitched(int profile) {
    activeProfile_ = profile;
    UpdateTrayToolTip();
    ShowProfileNotice(profile);
}

void TZORMONMAIN::NoticeDpiLevelChanged(int level) {
    dpiLevel_ = level;
    UpdateTrayToolTip();
    ShowDpiNotice(level);
}

}  // namespace zor
