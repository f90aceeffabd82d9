/*
 * Runs Qt's modal file and colour dialogs under translated titles and turns their various signs of
 * cancelling into an empty optional, so callers have one case to test.
 */
#include "config_app/qt_choosers.h"

#include <QColorDialog>
#include <QFileDialog>

#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

const QString kProfileFilter = QStringLiteral("pfd (*.pfd)");

[[nodiscard]] std::optional<std::filesystem::path> PathOf(const QString& file) {
    // Qt's file dialog returns an empty string when cancelled.
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

}  // namespace

std::optional<std::filesystem::path> QtConfigChoosers::OpenProfileFile(QWidget* owner,
                                                                       const QString& folder) {
    return PathOf(QFileDialog::getOpenFileName(
        owner, Translate(QStringLiteral(ZOR_TEXT("LOAD FILE"))), folder, kProfileFilter));
}

std::optional<std::filesystem::path> QtConfigChoosers::SaveProfileFile(QWidget* owner,
                                                                       const QString& folder) {
    // Built as an object because the static getSaveFileName has no way to set a default suffix;
    // with it, a typed "game" comes back as "game.pfd".
    QFileDialog dialog(owner, Translate(QStringLiteral(ZOR_TEXT("SAVE AS"))), folder,
                       kProfileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pfd"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return PathOf(dialog.selectedFiles().first());
}

std::optional<QColor> QtConfigChoosers::ChooseColor(QWidget* owner, const QColor& initial) {
    const QColor colour = QColorDialog::getColor(
        initial, owner, Translate(QStringLiteral(ZOR_TEXT("CUSTOM LIGHT COLOR"))));
    // A cancelled colour dialog returns an invalid colour, which must not pass as a choice.
    if (!colour.isValid()) return std::nullopt;
    return colour;
}

}  // namespace zor
