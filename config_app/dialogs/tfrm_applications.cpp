/*
 * Edits the rules that give an application its profile, working on the rules file directly.
 * Adding, removing and switching the following on or off go through functions that store the
 * change and return the parsed rules, which Show then puts on screen, so the list and shown_
 * follow the file and not the controls. Picking an open window fills in the name through
 * OpenWindowChosen and ByChanged, using openWindows_, which is read once when the window opens.
 * The actions run inside failures_.Run, and a failed switch is turned back.
 */
#include "config_app/dialogs/tfrm_applications.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>

#include "app_profiles/app_rules.h"
#include "config_app/dialogs/picture_button.h"
#include "config_app/dialogs/rule_list_delegate.h"
#include "profile/profile_records.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

constexpr int kWidth = kLargeDialogWidth - 2 * kDialogMargin;
constexpr int kRight = kLargeDialogWidth - kDialogMargin;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 34;
constexpr int kButtonLeft = kRight - kButtonWidth;
constexpr int kRowHeight = 30;
constexpr int kCaptionWidth = 150;
constexpr int kBoxLeft = kDialogMargin + kCaptionWidth + 6;
// The columns of a rule's row, from the list's left edge; the headers stand above them.
constexpr RuleColumns kColumns{7, 330, 466};
constexpr int kListTop = 142;
constexpr int kListHeight = 140;
constexpr int kProblemsTop = kListTop + kListHeight + 6;
constexpr int kWindowsTop = 340;
constexpr int kApplicationTop = kWindowsTop + 38;
constexpr int kMatchTop = kApplicationTop + 38;
constexpr int kStatusTop = kLargeDialogHeight - kDialogButtonsFromBottom;
constexpr int kStatusHeight = 30;

// The two arrays run in parallel, and the entries of ComboBy_ have the same order;
// OpenWindowChosen uses an index into kByOrder as a combo index.
constexpr const char* kByCaptions[] = {ZOR_TEXT("EXE"), ZOR_TEXT("CLASS"), ZOR_TEXT("TITLE")};
constexpr MatchBy kByOrder[] = {MatchBy::Exe, MatchBy::Class, MatchBy::Title};

[[nodiscard]] QString Tr(const char* english) {
    return Translate(QString::fromUtf8(english));
}

[[nodiscard]] QString ByCaption(MatchBy by) {
    for (std::size_t i = 0; i < std::size(kByOrder); ++i) {
        if (kByOrder[i] == by) return Tr(kByCaptions[i]);
    }
    return {};
}

[[nodiscard]] QString ProfileCaption(int profile) {
    return Translate(QString::fromStdString(ProfileWord(profile)));
}

[[nodiscard]] QString FollowedText(FollowedWindows followed) {
    switch (followed) {
        case FollowedWindows::All:
            return Tr(ZOR_TEXT("THE WINDOWS OF ALL APPLICATIONS ARE FOLLOWED ON THIS DESKTOP."));
        case FollowedWindows::X11Only:
            return Tr(
                ZOR_TEXT("ONLY X11 APPLICATIONS (XWAYLAND, MOST GAMES) ARE FOLLOWED; NATIVE "
                         "WAYLAND WINDOWS ARE NOT."));
        case FollowedWindows::NoWindowManager:
            return Tr(
                ZOR_TEXT("THE WINDOW IN FRONT CANNOT BE KNOWN HERE: NO WINDOW MANAGER TELLS IT. "
                         "THE RULES ARE KEPT BUT SWITCH NOTHING."));
        // Breaks to the return below instead of returning here, so a value outside the enumerators
        // gets this text as well.
        case FollowedWindows::None:
            break;
    }
    return Tr(
        ZOR_TEXT("THIS DESKTOP DOES NOT TELL WHICH WINDOW IS IN FRONT: THE RULES ARE KEPT "
                 "BUT SWITCH NOTHING."));
}

}  // namespace

QString OpenWindowCaption(const ActiveWindow& window) {
    // The first name that is not empty counts, and the title alone when there is none. Exe
    // "editor" with title "notes.txt" gives "editor — notes.txt"; without the exe but with class
    // "Editor" it is "Editor — notes.txt (NO EXE)", before translation.
    std::string name = window.exe;
    if (name.empty()) name = window.windowClass;
    if (name.empty()) name = window.instance;
    QString caption = QString::fromStdString(name.empty() ? window.title : name);
    if (!name.empty() && !window.title.empty()) {
        caption += QStringLiteral(" — ") + QString::fromStdString(window.title);
    }
    // A program that does not give its process (or a window of another machine) is never
    // matched by EXE.
    if (window.exe.empty()) caption += QLatin1Char(' ') + Tr(ZOR_TEXT("(NO EXE)"));
    return caption;
}

// An empty result means that the window does not tell this property, which OpenWindowChosen uses
// to look for another one. A title of "Draft", a line break and "v2" is cut to "Draft"; without a
// break find_first_of gives npos, and taking the smaller size leaves the name whole.
std::string RuleNameOf(const ActiveWindow& window, MatchBy by) {
    std::string name;
    switch (by) {
        case MatchBy::Exe:
            name = window.exe;
            break;
        case MatchBy::Class:
            name = window.windowClass.empty() ? window.instance : window.windowClass;
            break;
        case MatchBy::Title:
            name = window.title;
            break;
    }
    // Every client sets its own title: a rule is one line, and its first line is a part of it.
    name.resize(std::min(name.size(), name.find_first_of("\r\n")));
    return name;
}

TFrmApplications::TFrmApplications(QWidget* owner, const ApplicationsDialogServices& services)
    : TDialogFrame(owner, DialogSize::Large), s_(services) {
    setObjectName(QStringLiteral("TFrmApplications"));
    SetTitle(QStringLiteral(ZOR_TEXT("APPLICATIONS")));
    // Every change is stored at once: there is nothing to confirm or cancel.
    BtnCancel()->hide();
    // With CANCEL hidden, the one button left takes its place in the corner. Escape still closes
    // the window through reject().
    BtnOK()->setGeometry(BtnCancel()->geometry());
    SetTranslatedText(BtnOK(), "text", QStringLiteral(ZOR_TEXT("CLOSE")));

    CheckFollow_ = new QCheckBox(this);  // owned by the window
    CheckFollow_->setObjectName(QStringLiteral("CheckFollow"));
    CheckFollow_->setGeometry(kDialogMargin, 50, kWidth, 26);
    SetTranslatedText(CheckFollow_, "text",
                      QStringLiteral(ZOR_TEXT("FOLLOW THE APPLICATION IN FRONT")));
    SetTranslatedText(CheckFollow_, "accessibleName",
                      QStringLiteral(ZOR_TEXT("FOLLOW THE APPLICATION IN FRONT")));
    connect(CheckFollow_, &QCheckBox::toggled, this, [this](bool on) {
        if (failures_.Run("following", [this, on] { FollowToggled(on); })) return;
        // Not stored: the box shows what the file still says.
        const QSignalBlocker quiet(CheckFollow_);
        CheckFollow_->setChecked(!on);
    });

    // The desktop may support following while no window manager names the front window, so that is
    // asked as well. None is left alone, since its text already covers that case.
    if (s_.followed != FollowedWindows::None && !s_.openWindows.FrontWindowKnown()) {
        s_.followed = FollowedWindows::NoWindowManager;
    }
    LabelDesktop_ = new QLabel(FollowedText(s_.followed), this);  // owned by the window
    LabelDesktop_->setObjectName(QStringLiteral("LabelDesktop"));
    LabelDesktop_->setGeometry(kDialogMargin, 78, kWidth, 38);
    LabelDesktop_->setWordWrap(true);
    LabelDesktop_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Both must come before the tab order below, which needs their widgets. LabelStatus_ must
    // exist before Reload, because Show clears it and TellFailure writes to it.
    BuildList();
    BuildAddRow();

    LabelStatus_ = new QLabel(this);  // owned by the window
    LabelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    // Two lines clear of the picture's mark in the bottom corner.
    LabelStatus_->setGeometry(kDialogMargin, kStatusTop - 2, BtnOK()->x() - kDialogMargin - 8,
                              kStatusHeight);
    LabelStatus_->setStyleSheet(QStringLiteral("font-size: 9pt;"));
    LabelStatus_->setWordWrap(true);
    LabelStatus_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The pairs form one chain and each builds on the one before, so keep them in this order when
    // a control is added.
    setTabOrder(CheckFollow_, ListRules_);
    setTabOrder(ListRules_, BtnRemove_);
    setTabOrder(BtnRemove_, ComboOpenWindows_);
    setTabOrder(ComboOpenWindows_, EditApplication_);
    setTabOrder(EditApplication_, ComboBy_);
    setTabOrder(ComboBy_, ComboProfile_);
    setTabOrder(ComboProfile_, BtnAdd_);
    PutButtonsAfter(BtnAdd_);

    (void)failures_.Run("rules", [this] { Reload(); });
    // Window i of openWindows_ is entry i + 1 of the combo, after the prompt. The two are filled
    // together here and must stay in step, because the chosen index is used to look up the window.
    openWindows_ = s_.openWindows.List();
    for (const ActiveWindow& window : openWindows_) {
        ComboOpenWindows_->addItem(OpenWindowCaption(window));
    }
}

QAbstractButton* TFrmApplications::BtnAdd() const {
    return BtnAdd_;
}

QAbstractButton* TFrmApplications::BtnRemove() const {
    return BtnRemove_;
}

void TFrmApplications::BuildList() {
    const char* headers[] = {ZOR_TEXT("APPLICATION"), ZOR_TEXT("MATCHED BY"), ZOR_TEXT("PROFILE")};
    const char* headerNames[] = {"LabelColumnApplication", "LabelColumnBy", "LabelColumnProfile"};
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        // Headers use the same offsets as the delegate, moved by the list's left edge: the first
        // runs from 24 + 7 = 31 to 24 + 330 = 354, the last to 616.
        const int left = kDialogMargin + kColumns[c];
        const int right = c + 1 < kColumns.size() ? kDialogMargin + kColumns[c + 1] : kRight;
        (void)AddLabel(headerNames[c], headers[c], QRect(left, kListTop - 22, right - left, 20));
    }
    ListRules_ = new QListWidget(this);  // owned by the window
    ListRules_->setObjectName(QStringLiteral("ListRules"));
    ListRules_->setGeometry(kDialogMargin, kListTop, kWidth, kListHeight);
    // The view does not take ownership of a delegate, so the list is given as its parent to free
    // it.
    ListRules_->setItemDelegate(new RuleListDelegate(kColumns, ListRules_));
    ListRules_->setSelectionMode(QAbstractItemView::SingleSelection);
    SetTranslatedText(ListRules_, "accessibleName", QStringLiteral(ZOR_TEXT("RULES")));

    LabelProblems_ = new QLabel(this);  // owned by the window
    LabelProblems_->setObjectName(QStringLiteral("LabelProblems"));
    LabelProblems_->setGeometry(kDialogMargin, kProblemsTop, kButtonLeft - kDialogMargin - 8, 40);
    LabelProblems_->setWordWrap(true);
    LabelProblems_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BtnRemove_ = new TPictureButton(QStringLiteral("ok"), QStringLiteral("buttons"), this);
    BtnRemove_->setObjectName(QStringLiteral("BtnRemove"));
    BtnRemove_->setGeometry(kButtonLeft, kProblemsTop, kButtonWidth, kButtonHeight);
    SetTranslatedText(BtnRemove_, "text", QStringLiteral(ZOR_TEXT("REMOVE")));
    connect(BtnRemove_, &QAbstractButton::clicked, this,
            [this] { (void)failures_.Run("remove", [this] { RemoveClick(); }); });
}

void TFrmApplications::BuildAddRow() {
    const auto addCombo = [this](const char* name, const QRect& geometry, QLabel* label) {
        auto* combo = new QComboBox(this);  // owned by the window
        combo->setObjectName(QString::fromLatin1(name));
        combo->setGeometry(geometry);
        NameAfter(combo, label);
        // Screen readers on Linux name a combo box after its current text; this finds it.
        SetTranslatedText(combo, "accessibleDescription",
                          TranslateTextProperty(label, "text", false));
        return combo;
    };
    const int boxWidth = kRight - kBoxLeft;
    QLabel* windowsLabel = AddLabel("LabelOpenWindows", ZOR_TEXT("OPEN WINDOWS:"),
                                    QRect(kDialogMargin, kWindowsTop, kCaptionWidth, kRowHeight));
    ComboOpenWindows_ = addCombo("ComboOpenWindows",
                                 QRect(kBoxLeft, kWindowsTop, boxWidth, kRowHeight), windowsLabel);
    ComboOpenWindows_->addItem(Tr(ZOR_TEXT("CHOOSE ONE, OR TYPE A NAME BELOW")));
    // activated comes from a choice by the user, even of the same entry again, and not from
    // setCurrentIndex, so the reset in AddClick does not come back here.
    connect(ComboOpenWindows_, &QComboBox::activated, this, [this](int index) {
        (void)failures_.Run("window", [this, index] { OpenWindowChosen(index); });
    });

    QLabel* applicationLabel =
        AddLabel("LabelApplication", ZOR_TEXT("APPLICATION:"),
                 QRect(kDialogMargin, kApplicationTop, kCaptionWidth, kRowHeight));
    EditApplication_ = new QLineEdit(this);  // owned by the window
    EditApplication_->setObjectName(QStringLiteral("EditApplication"));
    EditApplication_->setGeometry(kBoxLeft, kApplicationTop, boxWidth, kRowHeight);
    NameAfter(EditApplication_, applicationLabel);

    QLabel* byLabel = AddLabel("LabelBy", ZOR_TEXT("MATCHED BY:"),
                               QRect(kDialogMargin, kMatchTop, kCaptionWidth, kRowHeight));
    ComboBy_ = addCombo("ComboBy", QRect(kBoxLeft, kMatchTop, 120, kRowHeight), byLabel);
    for (std::size_t i = 0; i < std::size(kByOrder); ++i) {
        ComboBy_->addItem(Tr(kByCaptions[i]), static_cast<int>(kByOrder[i]));
    }
    // Connected after the entries are in, because the first addItem changes the current index from
    // -1 to 0 and would call ByChanged while the row is still being built.
    connect(ComboBy_, &QComboBox::currentIndexChanged, this,
            [this] { (void)failures_.Run("by", [this] { ByChanged(); }); });

    const int profileCaptionLeft = kBoxLeft + 120 + 8;
    constexpr int kProfileBoxWidth = 110;
    // The profile box ends 8 before the ADD button: 506 - 8 - 110 = 388. Its label starts at 180 +
    // 120 + 8 = 308 and gets 388 - 6 - 308 = 74.
    const int profileBoxLeft = kButtonLeft - 8 - kProfileBoxWidth;
    QLabel* profileLabel = AddLabel(
        "LabelProfile", ZOR_TEXT("PROFILE:"),
        QRect(profileCaptionLeft, kMatchTop, profileBoxLeft - 6 - profileCaptionLeft, kRowHeight),
        Qt::AlignRight | Qt::AlignVCenter);
    ComboProfile_ =
        addCombo("ComboProfile", QRect(profileBoxLeft, kMatchTop, kProfileBoxWidth, kRowHeight),
                 profileLabel);
    for (int p = 0; p < kProfileCount; ++p) ComboProfile_->addItem(ProfileCaption(p), p);

    BtnAdd_ = new TPictureButton(QStringLiteral("ok"), QStringLiteral("buttons"), this);
    BtnAdd_->setObjectName(QStringLiteral("BtnAdd"));
    BtnAdd_->setGeometry(kButtonLeft, kMatchTop - 2, kButtonWidth, kButtonHeight);
    SetTranslatedText(BtnAdd_, "text", QStringLiteral(ZOR_TEXT("ADD")));
    connect(BtnAdd_, &QAbstractButton::clicked, this,
            [this] { (void)failures_.Run("add", [this] { AddClick(); }); });
}

void TFrmApplications::Reload() {
    Show(LoadAppRules(s_.place.file));
}

// Brings the whole window in line with the parsed file. Row i of the list is shown_[i], which
// RemoveClick and AddClick rely on, so the two are replaced together. The status text is cleared
// as well, so a message meant to stay must be told after this.
void TFrmApplications::Show(const ParsedAppRules& parsed) {
    LabelStatus_->clear();
    shown_ = parsed.rules.rules;
    {
        // Without the blocker setChecked could send toggled, and showing the rules would store the
        // setting again and call Show from within itself.
        const QSignalBlocker quiet(CheckFollow_);
        CheckFollow_->setChecked(parsed.rules.following);
    }
    ListRules_->clear();
    for (const AppRule& rule : shown_) {
        const QString application = QString::fromStdString(rule.application);
        const QString by = ByCaption(rule.by);
        const QString profile = ProfileCaption(rule.profile);
        auto* item = new QListWidgetItem(application + QStringLiteral(" · ") + by +
                                         QStringLiteral(" · ") + profile);
        item->setData(kRuleApplicationRole, application);
        item->setData(kRuleByRole, by);
        item->setData(kRuleProfileRole, profile);
        ListRules_->addItem(item);  // the list owns it
    }
    QStringList lines;
    for (const RulesProblem& problem : parsed.problems) lines << QString::number(problem.line);
    LabelProblems_->setText(
        lines.isEmpty()
            ? QString()
            : Tr(ZOR_TEXT("LINES OF THE RULES FILE THAT ARE NO RULES, KEPT AS THEY ARE:")) +
                  QLatin1Char(' ') + lines.join(QStringLiteral(", ")));
}

void TFrmApplications::AddClick() {
    // Spaces at the ends are dropped first, so a name of spaces counts as empty and nothing is
    // stored.
    const std::string application = EditApplication_->text().trimmed().toStdString();
    if (application.empty()) {
        Tell(Tr(ZOR_TEXT("CHOOSE AN OPEN WINDOW OR TYPE A NAME.")));
        return;
    }
    const AppRule rule{static_cast<MatchBy>(ComboBy_->currentData().toInt()), application,
                       ComboProfile_->currentData().toInt()};
    // An exception here leaves the typed name in place, because the boxes are cleared after the
    // rule was stored.
    Show(AddAppRule(s_.place, s_.monitor, rule).parsed);
    // The stored rule is found by SameApplication rather than by position, and becomes the
    // selected row, ready for REMOVE. Should several match, the last one stays selected.
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (SameApplication(shown_[i], rule)) ListRules_->setCurrentRow(static_cast<int>(i));
    }
    EditApplication_->clear();
    ComboOpenWindows_->setCurrentIndex(0);
}

void TFrmApplications::RemoveClick() {
    const QList<QListWidgetItem*> selected = ListRules_->selectedItems();
    if (selected.isEmpty()) {
        Tell(Tr(ZOR_TEXT("CHOOSE THE RULE TO REMOVE IN THE LIST.")));
        return;
    }
    const int row = ListRules_->row(selected.front());
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return;
    // The rule is named to RemoveAppRule by application and kind of match, not by row, so rows
    // that moved in the file meanwhile do not matter.
    const AppRule rule = shown_[static_cast<std::size_t>(row)];
    // Gone already (zorctl removed it meanwhile) or not: the list shows the file as it is now.
    Show(RemoveAppRule(s_.place, s_.monitor, rule.application, rule.by).parsed);
}

void TFrmApplications::FollowToggled(bool on) {
    Show(SetAppFollowing(s_.place, s_.monitor, on).parsed);
}

void TFrmApplications::OpenWindowChosen(int index) {
    // The first entry is the prompt.
    const int window = index - 1;
    // Entry 0 gives -1 and is turned away here; entry 1 gives window 0.
    if (window < 0 || static_cast<std::size_t>(window) >= openWindows_.size()) return;
    const ActiveWindow& chosen = openWindows_[static_cast<std::size_t>(window)];
    // A window that does not tell its program is matched by what it does tell.
    if (RuleNameOf(chosen, static_cast<MatchBy>(ComboBy_->currentData().toInt())).empty()) {
        // Tries EXE, CLASS and TITLE in that order and takes the first the window has a name for:
        // with EXE chosen and a window that tells class "Editor" but no exe, the combo moves to
        // CLASS. If it tells none of them the choice stays.
        for (std::size_t i = 0; i < std::size(kByOrder); ++i) {
            if (RuleNameOf(chosen, kByOrder[i]).empty()) continue;
            const QSignalBlocker quiet(ComboBy_);
            ComboBy_->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    // Called by hand, because the blocker kept the change from calling it and the choice may not
    // have changed at all.
    ByChanged();
}

void TFrmApplications::ByChanged() {
    const int window = ComboOpenWindows_->currentIndex() - 1;
    // While the prompt is chosen nothing is filled in, so a typed name survives a change of the
    // match; with a window chosen it is replaced.
    if (window < 0 || static_cast<std::size_t>(window) >= openWindows_.size()) return;
    EditApplication_->setText(
        QString::fromStdString(RuleNameOf(openWindows_[static_cast<std::size_t>(window)],
                                          static_cast<MatchBy>(ComboBy_->currentData().toInt()))));
}

// The text stays until another one replaces it or Show clears it.
void TFrmApplications::Tell(const QString& text) {
    LabelStatus_->setText(text);
}

void TFrmApplications::TellFailure(const QString& what) {
    Tell(Tr(ZOR_TEXT("THE RULES COULD NOT BE READ OR STORED:")) + QLatin1Char(' ') + what);
}

}  // namespace zor
