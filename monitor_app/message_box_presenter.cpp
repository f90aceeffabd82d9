/*
 * Shows errors through the shared error box and messages through a Qt information box that blocks
 * until closed; only ShowMessage translates its text here.
 */
#include "monitor_app/message_box_presenter.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "platform/qt/qt_text.h"
#include "ui/error_box.h"
#include "ui/translation.h"

namespace zor {

void MessageBoxPresenter::ShowError(const std::string& caption, const std::string& text) {
    ShowErrorBox(caption, text);
}

void MessageBoxPresenter::ShowMessage(std::string_view text) {
    QMessageBox::information(nullptr, QGuiApplication::applicationDisplayName(),
                             Translate(ToQString(text)));
}

}  // namespace zor
