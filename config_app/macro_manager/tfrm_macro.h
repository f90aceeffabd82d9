#pragma once

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "config_app/dialogs/dialog_frame.h"
#include "config_app/macro_manager/show_macro_manager.h"
#include "config_app/macro_manager/step_rows.h"
#include "hook/tui_hook.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSpinBox;

namespace zor {

class TuiActionsClass;
class TuiMacroClass;
class TuiMacroSetClass;
class TuiMenuEx;

inline constexpr int kMacroWindowWidth = 820;
inline constexpr int kMacroWindowHeight = 540;
// Rows the step list shows while recording; further keys are recorded but not shown.
inline constexpr int kMaxRecordingRows = 58;
// Longer pauses are not shown while recording; the stored macro has them all the same.
inline constexpr std::uint32_t kLongestShownRecordedDelayMs = 10000;

// The modal macro manager: the macros of the current set, the steps of the current one, the
// recorder and the step editing tools. It edits the set in place; only OK writes the file.
class TFrmMacro final : public TDialogFrame {
public:
    TFrmMacro(QWidget* owner, const MacroManagerServices& services, TuiMacroSetClass& sets);
    ~TFrmMacro() override;

    void FillMacroList();
    // Makes the macro of that exact name current and selects its row; false when absent.
    bool SelectMacro(const std::u16string& name);
    [[nodiscard]] bool NeedUpdate() const { return FNeedUpdate; }
    [[nodiscard]] bool Recording() const { return recording_; }

    // However the window ends, a running recording is stopped first and kept.
    void done(int result) override;

protected:
    void StoreResult() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class RecordMode { kReplace, kInsertAfter };

    void BuildMacroPane();
    void BuildStepPane();
    void BuildToolPane();
    void BuildOptions();
    void BuildFrameBoxes();
    QAbstractButton* AddButton(const char* objectName, const char* caption, const QString& stem,
                               const QRect& geometry);
    QCheckBox* AddCheckBox(const char* objectName, const char* caption, const QRect& geometry);
    // Runs a handler of a control; what lower layers throw is reported, never passed on.
    void Guarded(const char* what, const std::function<void()>& handler);
    // Checkable controls act on `toggled`; the window's own state changes must not run them.
    static void SetCheckedQuietly(QAbstractButton* button, bool checked);

    [[nodiscard]] TuiMacroClass& Macros() const;
    // The step editor of the current macro; null without one.
    [[nodiscard]] TuiActionsClass* Actions() const;
    void SaveBack();

    void MacroListSelectionChanged();
    void ShowMacroSteps();
    void UpdateTotals();
    void UpdateErrorIcons();
    void AddStepRow(int position, const StepRow& row);

    void NewMacroClick();
    void DeleteMacroClick();
    void CancelClick();
    void MinimiseClick();
    void ScrollMacroList(int rows);

    void StartClick();
    void StopClick();
    void RecordAfterClick();
    void BeginRecording();
    void EndRecording();
    void OnRecordedKey(std::uint16_t vk, std::uint16_t state, std::uint16_t extended,
                       std::uint32_t totalTime);
    void OnRecordingStopped(const TMacroKeyList& list);

    void MouseActionClick();
    void InsertMouseAction(std::uint8_t buttonVk);
    void EditToolClick(bool (TuiActionsClass::*operation)(int));
    void AfterStepEdit();
    void EditDelay(QListWidgetItem* item);
    void CommitDelay();
    void HideDelayEditor();

    void AutoDelayClick();
    void CustomDelayClick();
    void LoopClick();
    void LoopValueChanged();

    TuiMacroSetClass& FMacroSetClass;
    IConfigDialogs& dialogs_;
    bool FNeedUpdate = false;
    bool FCreateByOther = false;

    bool recording_ = false;
    RecordMode mode_ = RecordMode::kReplace;
    int displayPosition_ = 0;
    std::vector<QPointer<QWidget>> disabledForRecording_;
    bool filling_ = false;  // list changes made by the window itself select nothing

    std::unique_ptr<TuiHook> uiHook1_;
    std::unique_ptr<TuiMenuEx> uiMenuExMouseEvent_;

    QListWidget* ListBoxMacroList = nullptr;
    QListWidget* ListBoxMacroKey = nullptr;
    QAbstractButton* BtnScrollUp = nullptr;
    QAbstractButton* BtnScrollDown = nullptr;
    QAbstractButton* BSBTNNEWMACRO = nullptr;
    QAbstractButton* BSBTNDELETEMACRO = nullptr;
    QAbstractButton* BtnMacroStart = nullptr;
    QAbstractButton* BtnMacroStop = nullptr;
    QAbstractButton* BSBTNInsertAction = nullptr;
    QAbstractButton* bsbtnMouseEvent = nullptr;
    QCheckBox* BtnAutoDelay = nullptr;
    QCheckBox* BtnCustomDelay = nullptr;
    QSpinBox* NumBoxDelay = nullptr;
    QCheckBox* BtnMacroLoop = nullptr;
    QSpinBox* BoxMacroLoop = nullptr;
    QLabel* LabelAllDelayTime = nullptr;
    QLabel* lableTotalActions = nullptr;
    QLabel* LayoutActionsFull = nullptr;
    QLabel* LabelRecording = nullptr;  // shown while keys are recorded
    QSpinBox* TextEditDelay = nullptr;
    int editedDelayRow_ = -1;
    QAbstractButton* BTNCLOSE = nullptr;
    QAbstractButton* BTNMIN = nullptr;
};

}  // namespace zor
