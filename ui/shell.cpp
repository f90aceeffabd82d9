#include "ui/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace zor {

bool QtShell::StartProgram(const std::filesystem::path& program,
                           const std::filesystem::path& workingFolder) {
    return QProcess::startDetached(QString::fromStdString(program.string()), {},
                                   QString::fromStdString(workingFolder.string()));
}

bool QtShell::OpenAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace zor
