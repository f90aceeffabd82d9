/*
 * Translates caption and text, then blocks in a parentless critical message box until it is
 * closed.
 */
#include "ui/error_box.h"

#include <QMessageBox>

#include "ui/translation.h"

namespace zor {

void ShowErrorBox(const std::string& caption, const std::string& text) {
    QMessageBox::critical(nullptr, Translate(QString::fromStdString(caption)),
                          Translate(QString::fromStdString(text)));
}

}  // namespace zor
