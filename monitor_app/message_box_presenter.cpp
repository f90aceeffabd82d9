#include "monitor_app/message_box_presenter.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "ui/translation.h"

namespace zor {

void MessageBoxPresenter::ShowError(const std::string& caption, const std::string& text) {
    QMessageBox::critical(nullptr, Translate(QString::fromStdString(caption)),
                          Translate(QString::fromStdString(text)));
}

void MessageBoxPresenter::ShowMessage(std::string_view text) {
    QMessageBox::information(
        nullptr, QGuiApplication::applicationDisplayName(),
        Translate(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
}

}  // namespace zor
