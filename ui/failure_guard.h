#pragma once

#include <QString>
#include <functional>

namespace zor {

// Runs what one entry from the event loop (a slot, timer, queued call or peer message) does, so
// that a failure of the layers below (a full disk, a read-only folder) is told to the user
// instead of ending the program. The same failure is told once, not on every later attempt.
class FailureGuard {
public:
    using Teller = std::function<void(const QString& text)>;
    explicit FailureGuard(Teller tell) : tell_(std::move(tell)) {}

    // False when `work` failed; `what` names it in the log.
    bool Run(const char* what, const std::function<void()>& work) noexcept;
    // Tells `text` unless it is the failure told last.
    void Report(const QString& text) noexcept;

private:
    Teller tell_;
    QString told_;
};

}  // namespace zor
