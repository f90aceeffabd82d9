/*
 * Loads the language data, switches the process-wide dictionary and rewrites the texts of the
 * registered forms. Constructing a component registers its form in a shared, mutex-guarded list
 * and may load the language file. SetLang then switches the dictionary first and walks the
 * registered forms afterwards, because the walk translates through whichever dictionary is
 * current. The walk goes down the QObject child tree and passes over special, custom and
 * self-translating objects.
 */
#include "ui/tui_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <mutex>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "ui/locale_table.h"
#include "ui/translation.h"

namespace zor {
namespace {

Q_LOGGING_CATEGORY(lcLanguage, "zor.ui.language", QtWarningMsg)

constexpr char kLanguageFileName[] = "ui.local";
constexpr char kEnglishId[] = "en";

// Qt counterparts of the classes whose texts are not walked: menus with their items, tab bars,
// list and tree views, status bars and combo boxes. Widgets of ours that translate their own
// texts mark themselves instead (MarkSelfTranslating).
const QStringList kInitialSpecialClasses{
    QStringLiteral("QMenu"),     QStringLiteral("QTabBar"),    QStringLiteral("QListView"),
    QStringLiteral("QTreeView"), QStringLiteral("QStatusBar"), QStringLiteral("QComboBox"),
};

struct Registration {
    const TuiLanguage* component;
    QPointer<QWidget> form;
};

// The mutex guards only the list. The widgets it points to still belong to the GUI thread.
struct Registry {
    std::mutex mutex;
    std::vector<Registration> entries;
};

// Built on first use, so it does not depend on the initialization order of other static objects.
Registry& Forms() {
    static Registry registry;
    return registry;
}

QWidget* FormOf(QObject* owner) {
    auto* widget = qobject_cast<QWidget*>(owner);
    return widget != nullptr && widget->isWindow() ? widget : nullptr;
}

bool IsForm(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && widget->isWindow();
}

// The property that shows an object's caption, or none.
const char* CaptionProperty(const QObject* object) {
    // The window test comes first, so a top-level label or group box yields its window title, not
    // its text or title.
    if (IsForm(object) || qobject_cast<const QDockWidget*>(object) != nullptr) {
        return "windowTitle";
    }
    if (qobject_cast<const QGroupBox*>(object) != nullptr ||
        qobject_cast<const QMenu*>(object) != nullptr) {
        return "title";
    }
    if (qobject_cast<const QLabel*>(object) != nullptr ||
        qobject_cast<const QAbstractButton*>(object) != nullptr ||
        qobject_cast<const QAction*>(object) != nullptr) {
        return "text";
    }
    return nullptr;
}

// An action without its own tool tip reports its text as tool tip; writing that back would
// freeze it in one language.
bool HasOwnToolTip(const QAction& action) {
    // Rebuilds the tool tip Qt derives from the text: "&Open..." gives "Open", and "Save && Exit"
    // gives "Save & Exit". The \x01 placeholder keeps the escaped "&&" alive while the single
    // mnemonic marks are removed.
    QString derived = action.text();
    derived.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    derived.remove(u'&');
    derived.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    derived.remove(QStringLiteral("..."));
    return action.toolTip() != derived.trimmed();
}

const char* HintProperty(const QObject* object) {
    if (qobject_cast<const QWidget*>(object) != nullptr) return "toolTip";
    if (const auto* action = qobject_cast<const QAction*>(object)) {
        return HasOwnToolTip(*action) ? "toolTip" : nullptr;
    }
    return nullptr;
}

// QObject::inherits also matches base classes, so "QListView" covers a QListWidget too.
bool InheritsAny(const QObject* object, const QStringList& classNames) {
    return std::any_of(classNames.cbegin(), classNames.cend(), [object](const QString& name) {
        return object->inherits(name.toLatin1().constData());
    });
}

void TranslateProperties(QObject* object, QStringList& texts, bool translate) {
    // "Caption", then "Hint".
    for (const char* property : {CaptionProperty(object), HintProperty(object)}) {
        if (property == nullptr) continue;
        // With `translate` false the key is still returned and collected, but the object keeps its
        // text.
        const QString key = TranslateTextProperty(object, property, translate);
        if (!key.isEmpty()) texts.append(key);
    }
}

}  // namespace

const QStringList TuiLanguage::kConstantTexts{
    QStringLiteral("Down"),
    QStringLiteral("Up"),
    QStringLiteral("ms"),
    QStringLiteral("Mouse Click"),
    QStringLiteral("Mouse Right Click"),
    QStringLiteral("Mouse Middle Click"),
    QStringLiteral("Backward(Mouse)"),
    QStringLiteral("Forward(Mouse)"),
    QStringLiteral("Wheel up(Mouse)"),
    QStringLiteral("Wheel Down(Mouse)"),
};

TuiLanguage::TuiLanguage(QObject* owner, std::filesystem::path languageFile)
    : QObject(owner), specialClassName_(kInitialSpecialClasses), form_(FormOf(owner)) {
    // Built once per process: the locale data does not change while a program runs.
    (void)LocaleTable();
    // An owner that is null or not a window at this moment is never registered, so SetLang does
    // not walk it. The component can still load data and switch dictionaries.
    if (!form_.isNull()) {
        const std::lock_guard lock(Forms().mutex);
        Forms().entries.push_back(Registration{this, form_});
    }
    std::error_code error;
    // The overload with an error code does not throw on a file system error. A path that cannot be
    // examined counts as missing.
    if (languageFile.empty() || !std::filesystem::exists(languageFile, error)) return;
    try {
        const LanguageFileStatus status = LoadFromFile(languageFile);
        if (status != LanguageFileStatus::kOk) {
            qCWarning(lcLanguage) << "language file not read:" << languageFile.c_str()
                                  << LanguageFileStatusText(status);
        }
    } catch (const std::system_error& e) {
        qCWarning(lcLanguage) << "language file not read:" << languageFile.c_str() << e.what();
    }
}

TuiLanguage::~TuiLanguage() {
    const std::lock_guard lock(Forms().mutex);
    // Matches by component, not by form: two components may share a form, and the form pointer may
    // already have cleared itself.
    std::erase_if(Forms().entries, [this](const Registration& r) { return r.component == this; });
}

std::filesystem::path TuiLanguage::DefaultFile() {
    try {
        return ProgramFolder() / kLanguageFileName;
    } catch (const std::filesystem::filesystem_error&) {
        // An empty path makes the constructor skip loading.
        return {};
    }
}

LanguageFileStatus TuiLanguage::ReadLanguageData(std::span<const std::uint8_t> bytes) {
    // Parsing goes into a local, so a failed read leaves data_ as it was.
    LanguageData read;
    const LanguageFileStatus status = ReadLanguageFile(bytes, read);
    if (status != LanguageFileStatus::kOk) return status;
    data_.sources = std::move(read.sources);
    // Appended languages come after the present ones, and the lookup by identifier returns the
    // first match. If "de" is already loaded, a second "de" is stored but not selected by its
    // identifier.
    std::move(read.languages.begin(), read.languages.end(), std::back_inserter(data_.languages));
    return status;
}

LanguageFileStatus TuiLanguage::LoadFromFile(const std::filesystem::path& path) {
    LanguageData read;
    const LanguageFileStatus status = ReadLanguageFile(ReadWholeFile(path), read);
    // Replaces sources and languages together. An exception from reading the file leaves the old
    // data in place as well.
    if (status == LanguageFileStatus::kOk) data_ = std::move(read);
    return status;
}

std::vector<std::uint8_t> TuiLanguage::WriteLanguageData() const {
    return WriteLanguageFile(data_);
}

void TuiLanguage::SaveToFile(const std::filesystem::path& path) const {
    WriteFileAtomically(path, WriteLanguageData());
}

// Sets only the dictionary: lang_ stays as it was, though listeners of OnDictionaryChanged do run
// when a match is found.
void TuiLanguage::Loaded() {
    const QString code = TwoLetterLanguageCode(QLocale::system());
    // "en" stands for no dictionary; another form may already have chosen one.
    if (code == QLatin1String(kEnglishId)) return;
    const int index = GetLanguageIndexByShortID(code);
    if (index >= 0) {
        MakeDictionaryCurrent(data_.languages[static_cast<std::size_t>(index)].dictionary);
    }
}

void TuiLanguage::SelectDictionary(const QString& id) {
    // Tested before the lookup, so a language stored under "en" is not selected here; "EN" also
    // means no dictionary.
    if (id.compare(QLatin1String(kEnglishId), Qt::CaseInsensitive) == 0) {
        DropCurrentDictionary();
        return;
    }
    const int index = GetLanguageIndexByShortID(id);
    // An unknown identifier keeps the current dictionary.
    if (index >= 0) {
        MakeDictionaryCurrent(data_.languages[static_cast<std::size_t>(index)].dictionary);
    }
}

// An unknown identifier is still stored in lang_, and the walk and the event still follow, with
// the texts taken from the dictionary that stayed current. The event comes last, so its handler
// sees the new Lang() and the translated forms.
void TuiLanguage::SetLang(const QString& id) {
    SelectDictionary(id);
    lang_ = id;
    // Covers the forms of other components too, but with this component's class lists and custom
    // handler. The registry lock is already released here, so a custom handler may create another
    // TuiLanguage without a deadlock.
    for (QWidget* form : RegisteredForms()) WalkForm(form, true);
    if (onLanguageChanged_) onLanguageChanged_(this, id, GetLanguageLongNameByShortID(id));
}

void TuiLanguage::SetAutoSelect(bool on) {
    autoSelect_ = on;
    // Switching on applies the system language at once, even if the option was already on.
    // Switching off keeps the current language.
    if (on) SetLang(TwoLetterLanguageCode(QLocale::system()));
}

int TuiLanguage::LanguageCount() const {
    return static_cast<int>(data_.languages.size());
}

int TuiLanguage::GetLanguageIndexByShortID(const QString& id) const {
    for (std::size_t i = 0; i < data_.languages.size(); ++i) {
        if (data_.languages[i].id.compare(id, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString TuiLanguage::GetLanguageShortIDByIndex(int index) const {
    if (index < 0 || index >= LanguageCount()) return {};
    return data_.languages[static_cast<std::size_t>(index)].id;
}

QString TuiLanguage::GetLanguageLongNameByLangID(const QString& langId) {
    return NativeNameByLangId(langId);
}

QString TuiLanguage::GetLanguageLongNameByShortID(const QString& shortId) {
    return NativeNameByShortId(shortId);
}

QString TuiLanguage::GetOSDefaultLang() {
    return LangIdOfLocale(QLocale::system());
}

void TuiLanguage::SetOnCustomTranslate(CustomTranslateHandler handler) {
    onCustomTranslate_ = std::move(handler);
}

void TuiLanguage::SetOnLanguageChanged(LanguageChangedHandler handler) {
    onLanguageChanged_ = std::move(handler);
}

// Counts entries, not forms: two components on one window count as 2, while RegisteredForms lists
// that window once.
int TuiLanguage::uiParentFormCount() {
    const std::lock_guard lock(Forms().mutex);
    return static_cast<int>(Forms().entries.size());
}

QList<QWidget*> TuiLanguage::RegisteredForms() {
    const std::lock_guard lock(Forms().mutex);
    QList<QWidget*> forms;
    for (const Registration& entry : Forms().entries) {
        if (!entry.form.isNull() && !forms.contains(entry.form.data())) forms.append(entry.form);
    }
    return forms;
}

// `form` must not be null. Each call starts with an empty visited list, and the root itself is
// translated without the special, custom or self-translating tests.
QStringList TuiLanguage::WalkForm(QObject* form, bool translate) {
    WalkState state;
    state.translate = translate;
    Walk(form, QString::fromLatin1(form->metaObject()->className()), state);
    return state.texts;
}

bool TuiLanguage::IsSpecial(const QObject* object) const {
    return InheritsAny(object, specialClassName_);
}

bool TuiLanguage::IsCustom(const QObject* object) const {
    return InheritsAny(object, customClassList_);
}

void TuiLanguage::Walk(QObject* component, const QString& baseName, WalkState& state) {
    TranslateProperties(component, state.texts, state.translate);
    // A window adds nothing to the path. In a window of class MainForm, the direct children get
    // "MainForm", and the children of its child "panel" get "MainForm.panel".
    const QString childBaseName =
        IsForm(component) ? baseName : baseName + u'.' + component->objectName();
    const bool isApplication = component == QCoreApplication::instance();
    // A copy: a custom handler may add objects.
    const QObjectList children = component->children();
    for (QObject* child : children) {
        // Tested before the custom list, so a class named in both is left alone.
        if (IsSpecial(child)) continue;
        if (IsCustom(child)) {
            if (onCustomTranslate_) {
                // The handler gets the live lists: keys it appends join the result, and objects it
                // adds to `visited` are passed over later in this walk.
                onCustomTranslate_(child, state.texts, state.visited, childBaseName,
                                   state.translate);
            }
            // Even without a handler, a custom child and what it owns are not walked.
            continue;
        }
        // When the walk starts at the application object, windows directly below it are left out.
        if (isApplication && IsForm(child)) continue;
        if (state.visited.contains(child)) continue;
        state.visited.append(child);
        // Ends the descent here, so the child's own texts and its whole subtree stay untouched and
        // add no keys.
        if (IsSelfTranslating(child)) continue;
        Walk(child, childBaseName, state);
    }
}

}  // namespace zor
