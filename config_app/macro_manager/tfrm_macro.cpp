/*
 * Builds the macro manager window in code and wires its controls to the handlers that edit the
 * macro set. The constructor lays out the panes, replaces the CANCEL connection and then hooks up
 * the recorder, whose callbacks feed the step list. Control handlers mostly run through Guarded,
 * so a failure below them becomes a logged warning. Signals caused by the window itself are held
 * back by filling_, recording_ and editedDelayRow_, or by blocking the button's signals. Initial
 * states are set before the matching signals are connected, so building the window runs no
 * handler.
 */
#include "config_app/macro_manager/tfrm_macro.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <exception>

#include "config_app/dialogs/picture_button.h"
#include "macro/tui_macro_set_class.h"
#include "ui/image_database.h"
#include "ui/shown_text.h"
#include "ui/translation.h"
#include "ui/tui_menu_box.h"
#include "ui/tui_menu_ex.h"

namespace zor {

namespace {

// Warnings and above are on by default, which is the level Guarded logs at.
Q_LOGGING_CATEGORY(lcMacroManager, "zor.config.macro", QtWarningMsg)

constexpr int kMargin = 24;
constexpr int kTop = 52;
constexpr int kMacroPaneWidth = 200;
constexpr int kArrowHeight = 16;
constexpr int kListBottom = 418;
// The panes stand 20 pixels apart: the macro pane ends at 24 + 200 = 224, this one runs from 244
// to 504, and the tool pane starts at 524. Two tool columns with their gap take 268, ending at 792
// in a window 820 wide. Changing one width means moving the lefts that follow it.
constexpr int kStepPaneLeft = 244;
constexpr int kStepPaneWidth = 260;
constexpr int kToolPaneLeft = 524;
constexpr int kToolWidth = 130;
constexpr int kToolHeight = 30;
constexpr int kToolGap = 8;
constexpr int kRowTop = 428;
constexpr int kBoxSize = 28;
constexpr int kBigButtonWidth = 110;
constexpr int kBigButtonHeight = 34;
// Picture-only buttons: the program style's text padding would leave no room for the picture.
constexpr const char* kIconButtonStyle = "padding: 0px; min-height: 0px;";

// The dialog background stretched to `size` with its title line, separator and corner marks kept
// at their own size.
QPixmap FramePicture(const QSize& size) {
    QPixmap source;
    ImageDataBase().AssignIMAGE(source, QStringLiteral("dlg-back.png"),
                                QStringLiteral("background"));
    QPixmap frame(size);
    frame.fill(QColor(0x15, 0x1a, 0x20));
    // Without the picture the window still gets a plain dark background.
    if (source.isNull()) return frame;
    const int w = size.width();
    const int h = size.height();
    const int sw = source.width();
    const int sh = source.height();
    constexpr int kBand = 50;    // title bar and its line
    constexpr int kFoot = 62;    // separator and corner mark
    constexpr int kNotch = 230;  // the title line's step lies left of this
    constexpr int kMark = 100;
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, kNotch, kBand), source, QRect(0, 0, kNotch, kBand));
    // Only the part right of the notch is stretched across. For a window 820 wide the first 230
    // columns are copied unscaled and the rest of the source fills the remaining 590, so the step
    // in the title line keeps its shape.
    painter.drawPixmap(QRect(kNotch, 0, w - kNotch, kBand), source,
                       QRect(kNotch, 0, sw - kNotch, kBand));
    // The middle takes all the change in height: with 540 rows, 540 - 50 - 62 = 428 are filled
    // from whatever the source has between its two bands.
    painter.drawPixmap(QRect(0, kBand, w, h - kBand - kFoot), source,
                       QRect(0, kBand, sw, sh - kBand - kFoot));
    painter.drawPixmap(QRect(0, h - kFoot, kMark, kFoot), source,
                       QRect(0, sh - kFoot, kMark, kFoot));
    // The foot is anchored to the bottom of both pictures. Its left 100 columns were copied
    // unscaled above; this part is stretched in width only.
    painter.drawPixmap(QRect(kMark, h - kFoot, w - kMark, kFoot), source,
                       QRect(kMark, sh - kFoot, sw - kMark, kFoot));
    return frame;
}

}  // namespace

TFrmMacro::TFrmMacro(QWidget* owner, const MacroManagerServices& services, TuiMacroSetClass& sets)
    : TDialogFrame(owner),
      FMacroSetClass(sets),
      dialogs_(services.dialogs),
      uiHook1_(std::make_unique<TuiHook>(services.hook.mainThread, services.hook.presenter,
                                         services.hook.library)),
      uiMenuExMouseEvent_(std::make_unique<TuiMenuEx>()) {
    setObjectName(QStringLiteral("TFrmMacro"));
    setFixedSize(kMacroWindowWidth, kMacroWindowHeight);
    // The label is looked up by object name among the children the base class made; if there is
    // none, the window keeps the base look.
    if (auto* background = findChild<QLabel*>(QStringLiteral("Background"))) {
        background->setGeometry(rect());
        background->setPixmap(FramePicture(size()));
    }
    LabelTitle()->setGeometry(16, 0, kMacroWindowWidth - 120, kDialogTitleHeight);
    SetTitle(QStringLiteral(ZOR_TEXT("MACRO MANAGER")));
    FCreateByOther = true;

    BuildFrameBoxes();
    BuildMacroPane();
    BuildStepPane();
    BuildToolPane();
    BuildOptions();

    // With a height of 540 the buttons start at 540 - 34 - 10 = 496. CANCEL is at 820 - 110 - 24 =
    // 686 and OK at 566, ending at 676, which leaves 10 pixels between them.
    const int buttonTop = kMacroWindowHeight - kBigButtonHeight - 10;
    BtnOK()->setGeometry(kMacroWindowWidth - 2 * kBigButtonWidth - kMargin - 10, buttonTop,
                         kBigButtonWidth, kBigButtonHeight);
    BtnCancel()->setGeometry(kMacroWindowWidth - kBigButtonWidth - kMargin, buttonTop,
                             kBigButtonWidth, kBigButtonHeight);
    // CANCEL asks first; closing by the box or Escape does not.
    QObject::disconnect(BtnCancel(), &QAbstractButton::clicked, this, nullptr);
    // Must follow the disconnect, which drops every connection from this signal to the window and
    // would take this one too.
    connect(BtnCancel(), &QAbstractButton::clicked, this,
            [this] { Guarded("cancel", [this] { CancelClick(); }); });

    // The live path: each reported key can become a row at once. Guarded keeps a failure in the
    // display from travelling back into the hook that called it.
    uiHook1_->OnRecordKeyboardMacroKeyEx =
        [this](std::uint16_t /*type*/, std::uint16_t key, std::uint16_t state,
               std::uint16_t extended, double /*time*/, std::uint32_t totalTime,
               const std::string& /*name*/, const std::string& /*stateText*/,
               const TMacroKeyList& /*list*/) {
            Guarded("recorded key", [&] { OnRecordedKey(key, state, extended, totalTime); });
        };
    // The full list arrives here when recording stops. It can hold more than the rows shown until
    // then, since the display leaves out keys past kMaxRecordingRows and very long pauses.
    uiHook1_->OnStopRecordKeyboardMacroKey = [this](const TMacroKeyList& list) {
        Guarded("recording stopped", [&] { OnRecordingStopped(list); });
    };

    // Texts put together from several keys follow the language.
    OnDictionaryChanged(this, [this] {
        // During a recording the step list shows live rows, so it is not filled again from the
        // stored macro.
        if (CurrentTranslateMode() == TranslateMode::kNormal && !recording_) {
            Guarded("language", [this] { ShowMacroSteps(); });
        }
    });
}

// Defined here because the header only declares TuiMenuEx, and its unique_ptr needs the complete
// type to delete it.
TFrmMacro::~TFrmMacro() = default;

// Handlers run inside Qt's signal delivery, which does not support exceptions passing through it.
// `what` is a short label that tells in the log which action failed.
void TFrmMacro::Guarded(const char* what, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        qCWarning(lcMacroManager) << what << "failed:" << error.what();
    }
}

void TFrmMacro::SetCheckedQuietly(QAbstractButton* button, bool checked) {
    // The blocker covers all signals of the button and puts back the earlier blocking state on
    // return, so nested use is harmless. The button still repaints, as that does not depend on
    // signals.
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

// `stem` picks the picture family in the "buttons" group and `caption` is the untranslated text.
// The window is the parent and owns the button, so callers keep plain pointers.
QAbstractButton* TFrmMacro::AddButton(const char* objectName, const char* caption,
                                      const QString& stem, const QRect& geometry) {
    auto* button = new TPictureButton(stem, QStringLiteral("buttons"), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setGeometry(geometry);
    SetTranslatedText(button, "text", QString::fromUtf8(caption));  // also its name
    return button;
}

QCheckBox* TFrmMacro::AddCheckBox(const char* objectName, const char* caption,
                                  const QRect& geometry) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setGeometry(geometry);
    SetTranslatedText(box, "text", QString::fromUtf8(caption));
    return box;
}

void TFrmMacro::BuildFrameBoxes() {
    const auto makeBox = [this](const char* name, const QString& stem, int left,
                                const char* accessible) {
        auto* box = new TPictureButton(stem, QStringLiteral("buttons"), this);
        box->setObjectName(QString::fromLatin1(name));
        // The box is centred in the title bar's height. The two lefts below work out to 820 - 56 -
        // 16 = 748 for minimise and 820 - 28 - 10 = 782 for close, 6 pixels apart.
        box->setGeometry(left, (kDialogTitleHeight - kBoxSize) / 2, kBoxSize, kBoxSize);
        // The box shows a picture only, so assistive tools would have no name for it without this.
        SetTranslatedText(box, "accessibleName", QString::fromUtf8(accessible));
        return box;
    };
    BTNMIN = makeBox("BTNMIN", QStringLiteral("min"), kMacroWindowWidth - 2 * kBoxSize - 16,
                     ZOR_TEXT("MINIMISE"));
    BTNCLOSE = makeBox("BTNCLOSE", QStringLiteral("Close"), kMacroWindowWidth - kBoxSize - 10,
                       ZOR_TEXT("CLOSE"));
    connect(BTNMIN, &QAbstractButton::clicked, this, [this] { MinimiseClick(); });
    // Goes through the overridden done(), so a running recording is stopped and kept before the
    // window closes.
    connect(BTNCLOSE, &QAbstractButton::clicked, this, [this] { done(kModalCancel); });
}

void TFrmMacro::BuildMacroPane() {
    const auto makeArrow = [this](const char* name, const QString& picture, int top,
                                  const char* accessible, int rows) {
        auto* arrow = new QToolButton(this);
        arrow->setObjectName(QString::fromLatin1(name));
        arrow->setGeometry(kMargin, top, kMacroPaneWidth, kArrowHeight);
        QPixmap pixmap;
        ImageDataBase().AssignIMAGE(pixmap, picture, QStringLiteral("controls"));
        arrow->setIcon(pixmap);
        arrow->setAutoRaise(true);
        arrow->setStyleSheet(QString::fromLatin1(kIconButtonStyle));
        SetTranslatedText(arrow, "accessibleName", QString::fromUtf8(accessible));
        // `rows` is the signed step of this arrow, -1 for up and 1 for down, copied into the
        // handler because the parameter is gone when the click comes.
        connect(arrow, &QAbstractButton::clicked, this, [this, rows] { ScrollMacroList(rows); });
        return arrow;
    };
    BtnScrollUp = makeArrow("BtnScrollUp", QStringLiteral("scroll-bar-top-button.png"), kTop,
                            ZOR_TEXT("SCROLL UP"), -1);
    ListBoxMacroList = new QListWidget(this);
    ListBoxMacroList->setObjectName(QStringLiteral("ListBoxMacroList"));
    // The arrows and their 2 pixel gaps come off both ends: the list starts at 52 + 18 = 70 and is
    // 418 - 52 - 36 = 330 high, so it ends at 400 and the lower arrow sits at 402.
    ListBoxMacroList->setGeometry(kMargin, kTop + kArrowHeight + 2, kMacroPaneWidth,
                                  kListBottom - kTop - 2 * (kArrowHeight + 2));
    ListBoxMacroList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes one unit of the scroll position one row, the unit the arrows count in. The bar itself
    // is hidden because the arrows take its place.
    ListBoxMacroList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    BtnScrollDown = makeArrow("BtnScrollDown", QStringLiteral("scroll-bar-bottom-button.png"),
                              kListBottom - kArrowHeight, ZOR_TEXT("SCROLL DOWN"), 1);
    connect(ListBoxMacroList, &QListWidget::itemSelectionChanged, this, [this] {
        // This signal also fires when the window fills the list or selects a row itself, and
        // filling_ tells those changes from the user's.
        if (!filling_) Guarded("macro selection", [this] { MacroListSelectionChanged(); });
    });

    // Half the pane less half the gap: (200 - 8) / 2 = 96, so NEW covers 24 to 120 and DELETE 128
    // to 224.
    const int half = (kMacroPaneWidth - kToolGap) / 2;
    BSBTNNEWMACRO = AddButton("BSBTNNEWMACRO", ZOR_TEXT("NEW"), QStringLiteral("Button"),
                              QRect(kMargin, kRowTop, half, kBigButtonHeight));
    BSBTNDELETEMACRO = AddButton("BSBTNDELETEMACRO", ZOR_TEXT("DELETE"), QStringLiteral("Button"),
                                 QRect(kMargin + half + kToolGap, kRowTop, half, kBigButtonHeight));
    // No macro is selected while the window is being built, so there is nothing to delete yet.
    BSBTNDELETEMACRO->setEnabled(false);
    connect(BSBTNNEWMACRO, &QAbstractButton::clicked, this,
            [this] { Guarded("new macro", [this] { NewMacroClick(); }); });
    connect(BSBTNDELETEMACRO, &QAbstractButton::clicked, this,
            [this] { Guarded("delete macro", [this] { DeleteMacroClick(); }); });
}

void TFrmMacro::BuildStepPane() {
    ListBoxMacroKey = new QListWidget(this);
    ListBoxMacroKey->setObjectName(QStringLiteral("ListBoxMacroKey"));
    ListBoxMacroKey->setGeometry(kStepPaneLeft, kTop, kStepPaneWidth, kListBottom - kTop);
    connect(ListBoxMacroKey, &QListWidget::currentRowChanged, this, [this](int row) {
        // While recording, rows need not match stored steps one to one, so a row number must not
        // become the action index. Otherwise the index follows the list, and -1 is passed on when
        // no row is current.
        if (filling_ || recording_) return;
        if (TuiActionsClass* actions = Actions()) actions->SetActionIndex(row);
    });
    connect(ListBoxMacroKey, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Guarded("edit delay", [&] { EditDelay(item); }); });

    // One editor serves all delay rows. As a child of the viewport it shares the coordinates of
    // the item rectangles, so it can be laid straight over a row.
    TextEditDelay = new QSpinBox(ListBoxMacroKey->viewport());
    TextEditDelay->setObjectName(QStringLiteral("TextEditDelay"));
    // A delay step's value is read as 16 bits, so 65535 is the largest that fits.
    TextEditDelay->setRange(1, 65535);
    // The value is reported when typing ends, not at each digit: entering 250 commits once rather
    // than as 2, 25 and 250.
    TextEditDelay->setKeyboardTracking(false);
    TextEditDelay->hide();
    SetTranslatedText(TextEditDelay, "accessibleName", QStringLiteral(ZOR_TEXT("DELAY")));
    // Lets eventFilter see the editor's events before the editor handles them.
    TextEditDelay->installEventFilter(this);
    connect(TextEditDelay, &QSpinBox::valueChanged, this, [this] {
        // A row of -1 means no delay is being edited, so a value change at such a time writes
        // nothing.
        if (editedDelayRow_ >= 0) Guarded("delay", [this] { CommitDelay(); });
    });

    // The database has one picture for each (hot and down); it serves every state.
    const auto makeStateButton = [this](const char* name, const QString& picture, int left,
                                        const char* accessible, const char* hint, int tag) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, kRowTop + 3, kBoxSize, kBoxSize);
        QPixmap pixmap;
        ImageDataBase().AssignIMAGE(pixmap, picture, QStringLiteral("buttons"));
        button->setIcon(pixmap);
        button->setIconSize(QSize(20, 20));
        button->setStyleSheet(QString::fromLatin1(kIconButtonStyle));
        // Start and stop keep a checked state, so a change made by code must go through
        // SetCheckedQuietly or it would run the click handler.
        button->setCheckable(true);
        button->setProperty("Tag", tag);
        SetTranslatedText(button, "accessibleName", QString::fromUtf8(accessible));
        SetTranslatedText(button, "toolTip", QString::fromUtf8(hint));
        return button;
    };
    BtnMacroStart =
        makeStateButton("BtnMacroStart", QStringLiteral("iconstart-2.png"), kStepPaneLeft,
                        ZOR_TEXT("START"), ZOR_TEXT("START RECORDING"), 0);
    BtnMacroStop = makeStateButton("BtnMacroStop", QStringLiteral("iconstop-2.png"),
                                   kStepPaneLeft + kBoxSize + 6, ZOR_TEXT("STOP"),
                                   ZOR_TEXT("STOP RECORDING"), 1);
    // There is nothing to stop until a recording has begun.
    BtnMacroStop->setEnabled(false);
    // The accessible Toggle of a checkable control only sets its state and never clicks, so
    // these follow the state however the user changed it.
    connect(BtnMacroStart, &QAbstractButton::toggled, this,
            [this] { Guarded("start", [this] { StartClick(); }); });
    connect(BtnMacroStop, &QAbstractButton::toggled, this,
            [this] { Guarded("stop", [this] { StopClick(); }); });

    lableTotalActions = new QLabel(this);
    lableTotalActions->setObjectName(QStringLiteral("lableTotalActions"));
    // The two icons take 28 + 6 + 28 = 62 pixels, so the text starts 10 beyond them. This label
    // and the one below are 17 high each, together the 34 of the buttons in the same row.
    lableTotalActions->setGeometry(kStepPaneLeft + 72, kRowTop, kStepPaneWidth - 72, 17);
    LayoutActionsFull = new QLabel(this);
    LayoutActionsFull->setObjectName(QStringLiteral("LayoutActionsFull"));
    LayoutActionsFull->setGeometry(kStepPaneLeft + 72, kRowTop + 17, kStepPaneWidth - 72, 17);
    SetTranslatedText(LayoutActionsFull, "text", QStringLiteral(ZOR_TEXT("REACHED MAX")));
    LayoutActionsFull->hide();

    // The two icons alone do not say that keys are being taken, nor how that ends: this line,
    // below them in the free band above the window's foot, does while it lasts.
    LabelRecording = new QLabel(this);
    LabelRecording->setObjectName(QStringLiteral("LabelRecording"));
    // Runs from 428 + 34 + 2 = 464 to 488, which stays clear of OK and CANCEL at 496. The width of
    // 552 reaches the window's right margin.
    LabelRecording->setGeometry(kStepPaneLeft, kRowTop + kBigButtonHeight + 2,
                                kMacroWindowWidth - kStepPaneLeft - kMargin, 24);
    LabelRecording->setStyleSheet(QStringLiteral("color: #00d4ff; font-weight: bold;"));
    SetTranslatedText(LabelRecording, "text",
                      QStringLiteral(ZOR_TEXT("RECORDING - CLICK STOP TO END")));
    LabelRecording->hide();
}

void TFrmMacro::BuildToolPane() {
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("LabelEditTool"));
    caption->setGeometry(kToolPaneLeft, kTop, 2 * kToolWidth + kToolGap, 24);
    SetTranslatedText(caption, "text", QStringLiteral(ZOR_TEXT("ACTION EDIT TOOL:")));

    struct Tool {
        const char* name;
        const char* caption;
        bool (TuiActionsClass::*operation)(int);
    };
    // The order is the layout, two to a row, and positions 0 and 7 are also picked out by index in
    // the loop. Entries with a null operation get handlers of their own after it, so moving one
    // means changing its index too.
    const Tool tools[] = {
        {"BSBTNInsertAction", ZOR_TEXT("RECORD AFTER"), nullptr},
        {"bsbtnDeleteAction", ZOR_TEXT("DELETE"), &TuiActionsClass::DeleteAction},
        {"bsbtnMoveUpAction", ZOR_TEXT("MOVE UP"), &TuiActionsClass::MoveUpAction},
        {"bsbtnMoveDownAction", ZOR_TEXT("MOVE DOWN"), &TuiActionsClass::MoveDownAction},
        {"bsbtnCopyAction", ZOR_TEXT("COPY"), &TuiActionsClass::CopyAction},
        {"bsbtnCutAction", ZOR_TEXT("CUT"), &TuiActionsClass::CutAction},
        {"BSBTNPasteaction", ZOR_TEXT("PASTE"), &TuiActionsClass::PasteAction},
        {"bsbtnMouseEvent", ZOR_TEXT("MOUSE ACTION..."), nullptr},
    };
    for (int i = 0; i < static_cast<int>(std::size(tools)); ++i) {
        const Tool& tool = tools[i];
        // Even indexes go left and odd ones right. CUT, with index 5, is in column 1 and row 2: x
        // = 524 + 138 = 662 and y = 52 + 30 + 2 * 38 = 158.
        const QRect geometry(kToolPaneLeft + (i % 2) * (kToolWidth + kToolGap),
                             kTop + 30 + (i / 2) * (kToolHeight + kToolGap), kToolWidth,
                             kToolHeight);
        QAbstractButton* button =
            AddButton(tool.name, tool.caption, QStringLiteral("ButtonTool"), geometry);
        if (tool.operation != nullptr) {
            // Copied because `tool` refers into a local array that is gone by the time the button
            // is clicked.
            const auto operation = tool.operation;
            connect(button, &QAbstractButton::clicked, this, [this, operation] {
                Guarded("edit tool", [this, operation] { EditToolClick(operation); });
            });
        }
        if (i == 0) BSBTNInsertAction = button;
        if (i == 7) bsbtnMouseEvent = button;
    }
    // Relies on the loop having set both pointers.
    connect(BSBTNInsertAction, &QAbstractButton::clicked, this,
            [this] { Guarded("record after", [this] { RecordAfterClick(); }); });
    connect(bsbtnMouseEvent, &QAbstractButton::clicked, this,
            [this] { Guarded("mouse action", [this] { MouseActionClick(); }); });

    struct MouseItem {
        const char* caption;
        std::uint8_t vk;
    };
    // The numbers are Windows virtual-key codes for the mouse buttons. They are not consecutive: 3
    // is the cancel key, so the middle button is 4.
    for (const MouseItem& item :
         {MouseItem{ZOR_TEXT("LEFT BUTTON"), 1}, MouseItem{ZOR_TEXT("RIGHT BUTTON"), 2},
          MouseItem{ZOR_TEXT("MIDDLE BUTTON"), 4}}) {
        TuiMenuItemEx& entry = uiMenuExMouseEvent_->Items().Add(QString::fromUtf8(item.caption));
        // Copied out of the temporary list so that the handler keeps its own value after the loop.
        const std::uint8_t vk = item.vk;
        entry.OnClick = [this, vk](TuiMenuItemEx& /*sender*/, void* /*buffer*/, int /*size*/) {
            Guarded("mouse action", [this, vk] { InsertMouseAction(vk); });
        };
    }
    // The entries were added with untranslated captions; this gives the menu the function that
    // translates them.
    uiMenuExMouseEvent_->Translate = [](const QString& text) { return zor::Translate(text); };
}

void TFrmMacro::BuildOptions() {
    const int width = 2 * kToolWidth + kToolGap;
    // Starts 8 pixels under the four rows of tools: 52 + 30 + 4 * 38 + 8 = 242. Each control then
    // moves `top` on by its own step, ending at 400 for the total delay line, so a fifth tool row
    // would need the 4 changed.
    int top = kTop + 30 + 4 * (kToolHeight + kToolGap) + 8;
    BtnAutoDelay = AddCheckBox("BtnAutoDelay", ZOR_TEXT("RECORD DELAYS BETWEEN ACTION"),
                               QRect(kToolPaneLeft, top, width, 24));
    // Set before `toggled` is connected at the end of this method, so AutoDelayClick does not run
    // for the starting state.
    BtnAutoDelay->setChecked(true);
    top += 28;
    BtnCustomDelay = AddCheckBox("BtnCustomDelay", ZOR_TEXT("INSERT DEFAULT DELAY"),
                                 QRect(kToolPaneLeft, top, width, 24));
    top += 28;
    NumBoxDelay = new QSpinBox(this);
    NumBoxDelay->setObjectName(QStringLiteral("NumBoxDelay"));
    NumBoxDelay->setGeometry(kToolPaneLeft + 24, top, 100, 26);
    // The same range as the delay editor in the step list, so a default delay also fits a step's
    // 16 bits.
    NumBoxDelay->setRange(1, 65535);
    NumBoxDelay->setValue(10);
    // Matches the box above it, which starts unchecked.
    NumBoxDelay->setEnabled(false);
    auto* unit = new QLabel(this);
    unit->setObjectName(QStringLiteral("LabelDelayUnit"));
    unit->setGeometry(kToolPaneLeft + 132, top, 60, 26);
    SetTranslatedText(unit, "text", QStringLiteral(ZOR_TEXT("MS")));
    NameAfter(NumBoxDelay, unit);
    top += 34;
    BtnMacroLoop = AddCheckBox("BtnMacroLoop", ZOR_TEXT("NUMBER OF LOOPS(1-255)"),
                               QRect(kToolPaneLeft, top, width, 24));
    top += 28;
    BoxMacroLoop = new QSpinBox(this);
    BoxMacroLoop->setObjectName(QStringLiteral("BoxMacroLoop"));
    BoxMacroLoop->setGeometry(kToolPaneLeft + 24, top, 100, 26);
    BoxMacroLoop->setRange(0, 255);
    BoxMacroLoop->setValue(1);
    BoxMacroLoop->setEnabled(false);
    // The number box has no caption of its own, so it takes the check box's text as its accessible
    // name.
    SetTranslatedText(BoxMacroLoop, "accessibleName",
                      QStringLiteral(ZOR_TEXT("NUMBER OF LOOPS(1-255)")));
    top += 40;
    LabelAllDelayTime = new QLabel(this);
    LabelAllDelayTime->setObjectName(QStringLiteral("LabelAllDelayTime"));
    LabelAllDelayTime->setGeometry(kToolPaneLeft, top, width, 24);

    // Like START and STOP: the state the user set, by pointer, keyboard or accessible Toggle.
    connect(BtnAutoDelay, &QAbstractButton::toggled, this,
            [this] { Guarded("auto delay", [this] { AutoDelayClick(); }); });
    connect(BtnCustomDelay, &QAbstractButton::toggled, this,
            [this] { Guarded("custom delay", [this] { CustomDelayClick(); }); });
    connect(BtnMacroLoop, &QAbstractButton::toggled, this,
            [this] { Guarded("loop", [this] { LoopClick(); }); });
    connect(BoxMacroLoop, &QSpinBox::valueChanged, this, [this] {
        // filling_ keeps a value the window puts into the box itself from being handled as a
        // change by the user.
        if (!filling_) Guarded("loop value", [this] { LoopValueChanged(); });
    });
}

}  // namespace zor
