/*
 * Implements the window's chooser interface with Qt dialogs; it holds no state, and each call
 * returns an empty optional when the user cancels.
 */
#pragma once

#include "config_app/tzorcfgmain.h"

namespace zor {

// Qt's file and colour dialogs.
class QtConfigChoosers final : public IConfigChoosers {
public:
    std::optional<std::filesystem::path> OpenProfileFile(QWidget* owner,
                                                         const QString& folder) override;
    std::optional<std::filesystem::path> SaveProfileFile(QWidget* owner,
                                                         const QString& folder) override;
    std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) override;
};

}  // namespace zor
