#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config_app/dialogs/config_dialogs.h"
#include "config_app/dialogs/qt_config_dialogs.h"
#include "hook/message_presenter.h"
#include "tests/support/queue_invoker.h"
#include "tests/support/temp_env.h"

namespace zor::test {

class RecordingPresenter final : public IMessagePresenter {
public:
    void ShowError(const std::string& caption, const std::string& text) override {
        shown.emplace_back(caption, text);
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

// Runs `answer` on the modal window that `show` opens, from inside the window's own loop, and
// returns what `show` returned. A window still open after the time limit is cancelled and the
// test fails, so that a wrong answer ends instead of hanging.
inline int AnswerModal(const std::function<int()>& show,
                       const std::function<void(QDialog&)>& answer) {
    using namespace std::chrono_literals;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;  // reported below
        answered = true;
        answer(*dialog);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the window was not answered: " << dialog->objectName().toStdString();
            dialog->done(kModalCancel);
        }
    });
    watchdog.start(10s);
    const int result = show();
    EXPECT_TRUE(answered) << "no modal window came up";
    return result;
}

// The controls of the window (the background aside) do not cover each other.
inline void ExpectNoOverlap(const QDialog& dialog) {
    std::vector<const QWidget*> controls;
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->objectName() != QStringLiteral("Background")) {
            controls.push_back(child);
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " and "
                << controls[j]->objectName().toStdString();
        }
    }
}

// English when `id` is "0409", else the dictionary of `id` from the built language file.
void UseLanguage(const QString& id);

// The main window stand-in, the hook's services and the dialogs, with the pictures and the style
// of the programs.
class DialogTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    DialogTest();

    [[nodiscard]] QtConfigDialogs Dialogs(HookLibraryLocation library) {
        return QtConfigDialogs(&owner, invoker, presenter, std::move(library));
    }
    [[nodiscard]] static HookLibraryLocation BuiltHookLibrary();

    TempHome home;
    ScopedEnv backend{"ZOR_HOOK_BACKEND", "app"};  // the program's own windows, no X server
    QueueInvoker invoker;
    RecordingPresenter presenter;
    QWidget owner;
    QtConfigDialogs dialogs;
};

}  // namespace zor::test
