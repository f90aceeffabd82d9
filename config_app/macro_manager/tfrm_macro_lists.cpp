// The macro list, the step list and the options of the macro manager.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <exception>

#include "config_app/macro_manager/tfrm_macro.h"
#include "macro/macro_steps.h"
#include "macro/tui_macro_set_class.h"
#include "ui/image_database.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

QString ShownName(const TMACROKEYINFO& macro) {
    return QString::fromStdU16String(MacroName(macro));
}

}  // namespace

TuiMacroClass& TFrmMacro::Macros() const {
    return FMacroSetClass.CurrentMacroClass();
}

// Null when no macro is current (list index -1), so callers test the result before each use.
TuiActionsClass* TFrmMacro::Actions() const {
    return Macros().MacroListIndex() >= 0 ? Macros().CurrentMacroAction() : nullptr;
}

void TFrmMacro::SaveBack() {
    FMacroSetClass.SaveBackCurrentMacroClassDataToCurrentMacroList();
}

// Rebuilds the macro list from the current class and then shows the current macro's steps.
// filling_ is up while rows are added and the current row is set; the steps are shown by the
// explicit call at the end, once it is down again.
void TFrmMacro::FillMacroList() {
    filling_ = true;
    ListBoxMacroList->clear();
    TuiMacroClass& macros = Macros();
    if (macros.IsEmpty()) {
        // With no macros the step list must go as well, or it would keep showing the steps of a
        // macro that is gone.
        ListBoxMacroKey->clear();
        ListBoxMacroList->setEnabled(false);
        BSBTNDELETEMACRO->setEnabled(false);
        filling_ = false;
        UpdateTotals();
        return;
    }
    ListBoxMacroList->setEnabled(true);
    // A fresh step editor for the current macro, as selecting its row gives.
    macros.SetMacroListIndex(macros.MacroListIndex());
    for (const TMACROKEYINFO& macro : macros.MacroKeyInfoList()) {
        ListBoxMacroList->addItem(ShownName(macro));
    }
    ListBoxMacroList->setFocus();
    ListBoxMacroList->setCurrentRow(macros.MacroListIndex());
    filling_ = false;
    BSBTNDELETEMACRO->setEnabled(ListBoxMacroList->currentRow() >= 0);
    ShowMacroSteps();
    UpdateErrorIcons();
}

// Makes the named macro current in the data first and then in the list, so whatever reacts to the
// row change already finds the new index. An unknown name returns false and changes nothing.
bool TFrmMacro::SelectMacro(const std::u16string& name) {
    const int index = Macros().IndexOfMacroName(name);
    if (index < 0) return false;
    Macros().SetMacroListIndex(index);
    ListBoxMacroList->setFocus();
    ListBoxMacroList->setCurrentRow(index);
    return true;
}

void TFrmMacro::UpdateErrorIcons() {
    QPixmap errorIcon = style()->standardPixmap(QStyle::SP_MessageBoxWarning);
    const std::vector<TMACROKEYINFO>& macros = Macros().MacroKeyInfoList();
    for (int row = 0; row < ListBoxMacroList->count(); ++row) {
        // Rows beyond the end of the data get no icon rather than an access out of range.
        const bool error = row < static_cast<int>(macros.size()) &&
                           macros[static_cast<std::size_t>(row)].HaveErrors >= 1;
        ListBoxMacroList->item(row)->setIcon(error ? QIcon(errorIcon) : QIcon());
    }
}

void TFrmMacro::MacroListSelectionChanged() {
    const int row = ListBoxMacroList->currentRow();
    // A list widget may have a current row that is not selected. Such a row turns the delete
    // button off and leaves the shown steps as they are.
    const bool selected = row >= 0 && ListBoxMacroList->item(row)->isSelected();
    BSBTNDELETEMACRO->setEnabled(selected);
    if (!selected) return;
    Macros().SetMacroListIndex(row);
    ShowMacroSteps();
}

// The elapsed time comes from the stored steps, the number of entries from the rows on show. Delay
// rows count too: a press, a delay and a release give 3 entries. Without a current macro the time
// is 0.
void TFrmMacro::UpdateTotals() {
    const TuiActionsClass* actions = Actions();
    const qint64 total = actions != nullptr ? actions->TotalDelay() : 0;
    LabelAllDelayTime->setText(Translate(QStringLiteral(ZOR_TEXT("TOTAL ELAPSED TIME"))) +
                               QStringLiteral(": ") + QString::number(total) + QLatin1Char(' ') +
                               Translate(QStringLiteral(ZOR_TEXT("MS"))));
    lableTotalActions->setText(Translate(QStringLiteral(ZOR_TEXT("TOTAL ACTIONS"))) +
                               QStringLiteral(": ") + QString::number(ListBoxMacroKey->count()) +
                               QLatin1Char(' ') + Translate(QStringLiteral(ZOR_TEXT("ENTRIES"))));
}

void TFrmMacro::AddStepRow(int position, const StepRow& row) {
    QPixmap flag;
    ImageDataBase().AssignIMAGE(flag, FlagPictureOf(row.kind), QStringLiteral("controls"));
    auto* item = new QListWidgetItem(QIcon(flag), row.text);  // owned by the list once inserted
    // EditDelay reads this kind back to tell delay rows, which can be edited, from the others.
    item->setData(Qt::UserRole, static_cast<int>(row.kind));
    ListBoxMacroKey->insertItem(position, item);
}

// Rebuilds the step list and the option boxes from the current macro. The delay editor is closed
// first, since the row it belongs to is about to be cleared. filling_ is down again on return, so
// a caller cannot keep it raised across this call.
void TFrmMacro::ShowMacroSteps() {
    HideDelayEditor();
    filling_ = true;
    ListBoxMacroKey->clear();
    const TuiActionsClass* actions = Actions();
    const TMACROKEYINFO* macro = Macros().GetCurrentMacroKeyItem();
    if (actions == nullptr || macro == nullptr) {
        filling_ = false;
        UpdateTotals();
        return;
    }
    // A loop count of 0 stands for "no loop": 0 leaves the button off and the box disabled, 5
    // checks the button and shows 5. LoopValueChanged writes the same convention back.
    SetCheckedQuietly(BtnMacroLoop, macro->nLoopCount != 0);
    BoxMacroLoop->setValue(macro->nLoopCount);
    BoxMacroLoop->setEnabled(BtnMacroLoop->isChecked());
    for (const TMACROKEY& step : actions->Actions()) {
        if (const std::optional<StepRow> row = RowOfStep(step)) {
            AddStepRow(ListBoxMacroKey->count(), *row);
        }
    }
    SetCheckedQuietly(BtnAutoDelay, macro->nAutoAddDelay == 1);
    // Has to wait until the rows exist, as an empty list has no row to make current.
    ListBoxMacroKey->setCurrentRow(actions->ActionIndex());
    filling_ = false;
    UpdateTotals();
}

// A full set is turned away before the name is asked for. A name already in use selects that macro
// instead of creating a second one, while a new name creates the macro and refills the list. An
// empty name counts as a cancel.
void TFrmMacro::NewMacroClick() {
    if (Macros().IsFull()) {
        dialogs_.ShowMessageDialog(
            Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
            Translate(QStringLiteral(ZOR_TEXT("TOO MANY MACROS TO BE CREATE!"))));
        return;
    }
    std::string name;
    if (dialogs_.ShowCreateMacroDialog(name, FMacroSetClass.MacroSetBaseDir()) == kModalOk &&
        !name.empty()) {
        const std::u16string wide = QString::fromStdString(name).toStdU16String();
        const int existing = Macros().IndexOfMacroName(wide);
        if (existing >= 0) {
            ListBoxMacroList->setFocus();
            ListBoxMacroList->setCurrentRow(existing);
        } else {
            Macros().CreateNewMacro(wide);
            FillMacroList();
        }
    }
    SaveBack();
}

void TFrmMacro::DeleteMacroClick() {
    QListWidgetItem* item = ListBoxMacroList->currentItem();
    if (Actions() == nullptr || item == nullptr) return;
    const int answer = dialogs_.ShowMessageDialog(
        Translate(QStringLiteral(ZOR_TEXT("DELETE THIS MACRO?"))),
        Translate(QStringLiteral(ZOR_TEXT("ARE YOU SURE YOU WANT TO DELETE THIS MACRO?"))));
    if (answer == kModalCancel) return;
    // The macro is found by the name its row shows, not by the row number. The list is refilled
    // only after the deletion has been saved back, which also frees `item`.
    Macros().DeleteMacro(item->text().toStdU16String());
    SaveBack();
    FillMacroList();
}

void TFrmMacro::StoreResult() {
    // Ending a running recording first puts its steps into the macro, so they are part of what is
    // written.
    EndRecording();
    try {
        FMacroSetClass.SaveMacroSetDB();
    } catch (const std::exception&) {
        // The window stays open, so the user may try again or leave without saving.
        dialogs_.ShowMessageDialog(
            Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
            Translate(QStringLiteral(ZOR_TEXT("THE MACROS COULD NOT BE SAVED!"))));
        // Passed on so that the caller learns of the failure and does not go on as if the macros
        // had been stored.
        throw;
    }
}

void TFrmMacro::CancelClick() {
    // Recording ends before the question is asked, so it stays ended even if the user then decides
    // to remain in the window.
    EndRecording();
    const int answer = dialogs_.ShowMessageDialog(
        Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
        Translate(QStringLiteral(ZOR_TEXT("DO YOU WANT TO LEAVE MACRO MANAGER WITHOUT SAVING?"))));
    if (answer == kModalOk) done(kModalCancel);
}

// Catches the ways of closing that do not pass through the buttons above. After those buttons
// EndRecording has nothing left to do and returns at once.
void TFrmMacro::done(int result) {
    Guarded("leave", [this] { EndRecording(); });
    TDialogFrame::done(result);
}

void TFrmMacro::MinimiseClick() {
    // Minimises the window that owns this dialog, or the dialog itself when it has no parent.
    QWidget* mainWindow = parentWidget() != nullptr ? parentWidget()->window() : this;
    mainWindow->showMinimized();
}

void TFrmMacro::ScrollMacroList(int rows) {
    QScrollBar* bar = ListBoxMacroList->verticalScrollBar();
    // A negative count scrolls up. The scroll bar keeps the value within its range, so
    // overshooting either end just stops there.
    bar->setValue(bar->value() + rows * bar->singleStep());
}

// Custom delay depends on auto delay: turning auto delay off also turns custom delay off and
// disables its box. The boxes are adjusted even with no macro current; only storing the option
// needs one.
void TFrmMacro::AutoDelayClick() {
    if (!BtnAutoDelay->isChecked()) {
        SetCheckedQuietly(BtnCustomDelay, false);
        NumBoxDelay->setEnabled(false);
    }
    const int index = Macros().MacroListIndex();
    if (index < 0) return;
    Macros().SetMacroAutoDelay(index, BtnAutoDelay->isChecked() ? 1 : 0);
    SaveBack();
}

void TFrmMacro::CustomDelayClick() {
    NumBoxDelay->setEnabled(BtnCustomDelay->isChecked());
    if (BtnCustomDelay->isChecked() && !BtnAutoDelay->isChecked()) {
        SetCheckedQuietly(BtnAutoDelay, true);
        // The button was set quietly, so the handler is called by hand to store the changed option
        // in the macro.
        AutoDelayClick();
    }
}

void TFrmMacro::LoopClick() {
    const bool on = BtnMacroLoop->isChecked();
    BoxMacroLoop->setEnabled(on);
    filling_ = true;
    // Switching on starts at 1 because 0 would mean "no loop". filling_ covers this change of the
    // box, and the call below then stores the value once.
    BoxMacroLoop->setValue(on ? 1 : 0);
    filling_ = false;
    LoopValueChanged();
}

void TFrmMacro::LoopValueChanged() {
    const int index = Macros().MacroListIndex();
    if (index < 0) return;
    // The button decides before the box does: while it is off, 0 is stored whatever number the box
    // shows.
    const int value = BtnMacroLoop->isChecked() ? BoxMacroLoop->value() : 0;
    Macros().SetMacroLoopValue(index, static_cast<std::uint16_t>(value));
    SaveBack();
}

}  // namespace zor
