#pragma once

#include <QString>
#include <vector>

#include "app_profiles/app_rules.h"
#include "config_app/dialogs/dialog_frame.h"
#include "config_core/app_rule_edits.h"
#include "platform/open_windows.h"
#include "platform/peer_messenger.h"
#include "ui/failure_guard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace zor {

class TPictureButton;

// What the APPLICATIONS window works on; everything must outlive it.
struct ApplicationsDialogServices {
    IOpenWindows& openWindows;
    IPeerMessenger& monitor;  // told of every change
    AppRulesPlace place;
    FollowedWindows followed = FollowedWindows::All;
};

// A window's entry in the choice of open windows: "firefox — Mozilla Firefox", with "(NO EXE)"
// after a window that cannot be matched by its program.
[[nodiscard]] QString OpenWindowCaption(const ActiveWindow& window);
// What a rule made from `window` looks for when it matches `by`; empty when the window does not
// tell that.
[[nodiscard]] std::string RuleNameOf(const ActiveWindow& window, MatchBy by);

// The rules of a profile per application: the list, ADD from the open windows or a typed name,
// REMOVE, and the switch for the whole feature. Each change is stored at once and told to the
// monitor; the file is read when the window opens, so zorctl's changes are seen. CLOSE ends it.
class TFrmApplications final : public TDialogFrame {
public:
    TFrmApplications(QWidget* owner, const ApplicationsDialogServices& services);

    [[nodiscard]] QCheckBox* CheckFollow() const { return CheckFollow_; }
    [[nodiscard]] QListWidget* ListRules() const { return ListRules_; }
    [[nodiscard]] QComboBox* ComboOpenWindows() const { return ComboOpenWindows_; }
    [[nodiscard]] QLineEdit* EditApplication() const { return EditApplication_; }
    [[nodiscard]] QComboBox* ComboBy() const { return ComboBy_; }
    [[nodiscard]] QComboBox* ComboProfile() const { return ComboProfile_; }
    [[nodiscard]] QAbstractButton* BtnAdd() const;
    [[nodiscard]] QAbstractButton* BtnRemove() const;
    [[nodiscard]] QLabel* LabelProblems() const { return LabelProblems_; }
    [[nodiscard]] QLabel* LabelStatus() const { return LabelStatus_; }

private:
    void BuildList();
    void BuildAddRow();
    void Reload();
    void Show(const ParsedAppRules& parsed);
    void AddClick();
    void RemoveClick();
    void FollowToggled(bool on);
    void OpenWindowChosen(int index);
    void ByChanged();
    void Tell(const QString& text);
    void TellFailure(const QString& what);

    ApplicationsDialogServices s_;
    std::vector<ActiveWindow> openWindows_;
    std::vector<AppRule> shown_;  // the rules in the list's order
    FailureGuard failures_{[this](const QString& text) { TellFailure(text); }};

    QCheckBox* CheckFollow_ = nullptr;
    QLabel* LabelDesktop_ = nullptr;
    QListWidget* ListRules_ = nullptr;
    QLabel* LabelProblems_ = nullptr;
    TPictureButton* BtnRemove_ = nullptr;
    QComboBox* ComboOpenWindows_ = nullptr;
    QLineEdit* EditApplication_ = nullptr;
    QComboBox* ComboBy_ = nullptr;
    QComboBox* ComboProfile_ = nullptr;
    TPictureButton* BtnAdd_ = nullptr;
    QLabel* LabelStatus_ = nullptr;
};

}  // namespace zor
