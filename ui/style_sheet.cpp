#include "ui/style_sheet.h"

#include <QApplication>
#include <QFile>
#include <QString>

#include "ui/widget_zoom.h"

namespace zor {

bool ApplyStyleSheet(const std::filesystem::path& programFolder) {
    QFile file(QString::fromStdString((programFolder / "style" / "zor.qss").string()));
    if (!file.open(QIODevice::ReadOnly)) return false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) return false;
    app->setStyleSheet(
        WidgetZoom::ScaledStyleSheet(QString::fromUtf8(file.readAll()), WidgetZoom::Factor()));
    return true;
}

}  // namespace zor
