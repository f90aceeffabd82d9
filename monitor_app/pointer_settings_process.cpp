/*
 * Passes pointer values to a helper process and, in that helper, applies them. HandOver stores the
 * newest block and starts a process if none runs; the process's signals lead to Finished, which
 * clears the slot and starts the next waiting block. That loop runs on the event loop of the
 * object's thread, so its state needs no lock. ApplyPointerSettingsHelper is the other end of the
 * command line that StartWaiting builds.
 */
#include "monitor_app/pointer_settings_process.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStringList>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/folders.h"
#include "platform/mouse_settings/system_mouse_settings.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcPointer, "zor.monitor.pointer", QtWarningMsg)

constexpr int kNoDesktop = 2;
constexpr int kUsage = 64;

// True only when the whole text is one number in range: "12" passes, while "12x", "+12" and an
// empty text fail.
[[nodiscard]] bool ParseInt(std::string_view text, std::int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

PointerSettingsProcess::PointerSettingsProcess(std::filesystem::path program,
                                               std::chrono::milliseconds limit)
    : program_(std::move(program)) {
    limit_.setSingleShot(true);
    limit_.setInterval(limit);
    connect(&limit_, &QTimer::timeout, this, [this] {
        if (running_) running_->kill();  // its finished signal follows
    });
}

PointerSettingsProcess::~PointerSettingsProcess() {
    if (!running_) return;
    // Disconnected before the kill, otherwise the finished signal raised while waiting would call
    // Finished on an object being destroyed and start another helper.
    running_->disconnect(this);
    running_->kill();
    running_->waitForFinished();
}

void PointerSettingsProcess::HandOver(const SystemMouseSettingsBlock& block) {
    // Without a display a helper would open nothing either: none is started.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        Tell(QStringLiteral("no X display ($DISPLAY is not set)"));
        return;
    }
    // Overwrites a block that still waits: with A running, B then C handed over, only C follows A.
    waiting_ = block;
    if (!running_) StartWaiting();
}

// Needs running_ to be empty: assigning a new process would destroy one still at work.
void PointerSettingsProcess::StartWaiting() {
    if (!waiting_) return;
    // Emptied before the start, so a start that fails at once doesn't find the same block and try
    // it again without end.
    const SystemMouseSettingsBlock block = *std::exchange(waiting_, std::nullopt);
    running_ = std::make_unique<QProcess>();
    running_->setProcessChannelMode(QProcess::SeparateChannels);
    running_->setStandardOutputFile(QProcess::nullDevice());
    connect(running_.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus how) {
        QString failure;
        if (how != QProcess::NormalExit) {
            failure = QStringLiteral("the helper was ended");
        } else if (code != 0) {
            failure = QString::fromLocal8Bit(running_->readAllStandardError()).trimmed();
            if (failure.isEmpty()) failure = QStringLiteral("the helper failed with %1").arg(code);
        }
        Finished(failure);
    });
    connect(running_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started emits no finished signal, so this is the only report of it;
        // handling the other errors here would finish the same run twice.
        if (error != QProcess::FailedToStart) return;  // the others end in finished
        Finished(QStringLiteral("the helper cannot be started: ") + running_->errorString());
    });
    // Started before the process, because a failed start can be reported from inside start() and
    // Finished must then find the timer to stop.
    limit_.start();
    running_->start(
        QString::fromStdString(program_.string()),
        {QString::fromLatin1(kApplyPointerSettingsOption), QString::number(block.pointerSpeed),
         QString::number(block.wheelScrollLines), QString::number(block.accelerationStep)});
}

void PointerSettingsProcess::Finished(const QString& failure) {
    // From the process's own signal: it is deleted once back in the event loop.
    try {
        limit_.stop();
        // Releasing also marks the slot free for the StartWaiting call below.
        if (running_) running_.release()->deleteLater();
        if (failure.isEmpty()) {
            // After a success the same failure counts as news again and is logged once more.
            lastTold_.clear();
            qCDebug(lcPointer) << "the pointer settings were handed to the X server";
        } else {
            Tell(failure);
        }
        StartWaiting();
    } catch (const std::exception& error) {
        Tell(QString::fromLocal8Bit(error.what()));
    }
}

void PointerSettingsProcess::Tell(const QString& why) {
    if (why == lastTold_) return;
    lastTold_ = why;
    qCInfo(lcPointer).noquote() << "the pointer settings are left alone:" << why;
}

int ApplyPointerSettingsHelper(std::span<char* const> arguments) {
    SystemMouseSettingsBlock block;
    if (arguments.size() != 5 || !ParseInt(arguments[2], block.pointerSpeed) ||
        !ParseInt(arguments[3], block.wheelScrollLines) ||
        !ParseInt(arguments[4], block.accelerationStep)) {
        std::cerr << "usage: zormon " << kApplyPointerSettingsOption << " SPEED LINES STEP\n";
        return kUsage;
    }
    try {
        std::string whyNot;
        const auto settings = CreateX11MouseSettings(ProgramFolder(), whyNot);
        if (!settings) {
            std::cerr << whyNot << '\n';
            return kNoDesktop;
        }
        ApplySystemMouseSettings(*settings, block);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}

}  // namespace zor
