#pragma once

#include <QLabel>
#include <filesystem>

#include "config_app/mouse_status.h"
#include "device/hid_backend.h"
#include "platform/ini_file.h"
#include "ui/shown_text.h"

namespace zor {

inline constexpr const char* kVirtualMouseText = ZOR_TEXT("VIRTUAL MOUSE (ZORSIM)");
inline constexpr const char* kRealMouseText = ZOR_TEXT("MOUSE: %1 AT %2");
inline constexpr const char* kNoMouseLineText = ZOR_TEXT("NO MOUSE");

// One line of the window naming the mouse it works with; its "state" property (none, virtual,
// real, refused) gives it its look in the style sheet.
class MouseStatusLine final : public QLabel {
public:
    // Looks for the mouse at once unless `lookNow` is false: a window that wants its first frame
    // soon calls Refresh once it has been drawn.
    MouseStatusLine(IHidBackend& backend, const IniFile& config, QWidget* parent,
                    std::filesystem::path sysfsRoot = "/sys", bool lookNow = true);

    // Looks again (after a plug or an unplug).
    void Refresh();
    [[nodiscard]] const MouseStatus& Status() const { return status_; }

private:
    void Show();

    IHidBackend& backend_;
    const IniFile& config_;
    std::filesystem::path sysfsRoot_;
    MouseStatus status_;
};

}  // namespace zor
