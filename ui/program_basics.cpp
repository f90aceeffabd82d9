#include "ui/program_basics.h"

#include <QApplication>
#include <QIcon>

#include "ui/pictures.h"
#include "ui/style_sheet.h"

namespace zor {

ProgramBasics::ProgramBasics(Icon icon)
    : store(folders.SettingsBase()),
      programFolder(ProgramFolder()),
      config(IniFile::Load(programFolder / "config.ini")) {
    (void)ApplyStyleSheet(programFolder);
    if (icon == Icon::Own) SetOwnIcon(programFolder);
}

void SetOwnIcon(const std::filesystem::path& programFolder) {
    QApplication::setWindowIcon(
        QIcon(QString::fromStdString(PictureFile(programFolder, "icons/zor.png").string())));
}

}  // namespace zor
