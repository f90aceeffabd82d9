#include "ui/program_basics.h"

#include <QApplication>

#include "ui/pictures.h"
#include "ui/style_sheet.h"

namespace zor {

ProgramBasics::ProgramBasics(Icon icon) {
    ApplyProgramLook(programFolder, icon);
}

void ApplyProgramLook(const std::filesystem::path& programFolder, ProgramBasics::Icon icon) {
    (void)ApplyStyleSheet(programFolder);
    if (icon == ProgramBasics::Icon::Own) SetOwnIcon(programFolder);
}

QIcon OwnIcon(const std::filesystem::path& programFolder) {
    return QIcon(QString::fromStdString(PictureFile(programFolder, "icons/zor.png").string()));
}

void SetOwnIcon(const std::filesystem::path& programFolder) {
    QApplication::setWindowIcon(OwnIcon(programFolder));
}

}  // namespace zor
