#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "config_core/apply_pipeline.h"

class QProcess;

namespace zor {

// Where the monitor hands the current profile's pointer values; returns at once.
class IPointerSettingsHandOver {
public:
    virtual ~IPointerSettingsHandOver() = default;
    virtual void HandOver(const SystemMouseSettingsBlock& block) = 0;
};

// What the monitor runs itself with to hand the values to the X server and end.
inline constexpr const char* kApplyPointerSettingsOption = "--apply-pointer-settings";
inline constexpr std::chrono::milliseconds kPointerHelperLimit{10000};

// Hands the values to a short-lived helper, `program --apply-pointer-settings SPEED LINES STEP`:
// Xlib touched once keeps more than half a megabyte resident in the process that called it,
// and an X server that does not answer holds the helper, never the monitor. None is started
// while $DISPLAY is unset. One helper at a time; only the latest values wait for it, and one
// that outlives `limit` is killed. Failures go to the "zor.monitor.pointer" logging category,
// each reason once in a row.
class PointerSettingsProcess final : public QObject, public IPointerSettingsHandOver {
public:
    explicit PointerSettingsProcess(std::filesystem::path program,
                                    std::chrono::milliseconds limit = kPointerHelperLimit);
    ~PointerSettingsProcess() override;
    PointerSettingsProcess(const PointerSettingsProcess&) = delete;
    PointerSettingsProcess& operator=(const PointerSettingsProcess&) = delete;

    void HandOver(const SystemMouseSettingsBlock& block) override;

private:
    void StartWaiting();
    void Finished(const QString& failure);
    void Tell(const QString& why);

    std::filesystem::path program_;
    std::unique_ptr<QProcess> running_;
    std::optional<SystemMouseSettingsBlock> waiting_;
    QTimer limit_;
    QString lastTold_;
};

// The helper's side, in zormon's main before anything else (the whole command line): 0 when
// the X server took the values, 2 when there is no X display or settings module in the program
// folder (said on standard error), 64 when the arguments are not three numbers.
[[nodiscard]] int ApplyPointerSettingsHelper(std::span<char* const> arguments);

}  // namespace zor
