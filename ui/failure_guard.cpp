/*
 * Turns an exception thrown by a piece of work into a log line and a message: Run catches and logs
 * it, then Report compares its text with the one told last and calls the teller.
 */
#include "ui/failure_guard.h"

#include <QLoggingCategory>
#include <exception>

namespace zor {

namespace {
Q_LOGGING_CATEGORY(lcFailure, "zor.failure", QtWarningMsg)
}  // namespace

bool FailureGuard::Run(const char* what, const std::function<void()>& work) noexcept {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        qCWarning(lcFailure) << what << "failed:" << error.what();
        Report(QString::fromUtf8(error.what()));
    } catch (...) {
        qCWarning(lcFailure) << what << "failed";
        Report(QStringLiteral("unknown error"));
    }
    return false;
}

void FailureGuard::Report(const QString& text) noexcept {
    if (text == told_) return;
    // Stored before telling, so a teller that throws, or re-enters while its box is open, is not
    // called again for the same text.
    told_ = text;
    try {
        if (tell_) tell_(text);
    } catch (...) {
        // Showing it failed too (no memory, no display); the log keeps it.
        qCWarning(lcFailure) << "cannot show the failure" << text;
    }
}

}  // namespace zor
