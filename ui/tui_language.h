#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "ui/language_file.h"

namespace zor {

// The translation component of a form: owns the language data, selects the process-wide
// current dictionary (ui/translation.h) and translates the texts of the registered forms.
//
// Texts of ordinary components are always translated from their English key, recorded on the
// object at its first translation (see TranslateTextProperty). Translating the text currently
// shown, as a plain walk would, leaves texts translated for one language untouched by the next
// switch and so shows a window in two languages at once; every text follows the chosen language
// instead.
class TuiLanguage final : public QObject {
public:
    // Texts built at run time that every language data set carries.
    static const QStringList kConstantTexts;

    using CustomTranslateHandler =
        std::function<void(QObject* component, QStringList& textList, QList<QObject*>& visited,
                           const QString& baseName, bool translate)>;
    using LanguageChangedHandler = std::function<void(
        TuiLanguage* component, const QString& languageShortId, const QString& languageLongName)>;

    // Registers `owner` when it is a form (a top-level widget) and reads `languageFile` when it
    // exists (by default "ui.local" in the program folder). A missing file is no error; a bad
    // one is logged and leaves the data empty.
    explicit TuiLanguage(QObject* owner, std::filesystem::path languageFile = DefaultFile());
    ~TuiLanguage() override;
    TuiLanguage(const TuiLanguage&) = delete;
    TuiLanguage& operator=(const TuiLanguage&) = delete;

    [[nodiscard]] static std::filesystem::path DefaultFile();

    // Language data. Reading replaces the source list and appends the languages, all or
    // nothing; LoadFromFile first clears the language list (only when the file reads well).
    [[nodiscard]] LanguageFileStatus ReadLanguageData(std::span<const std::uint8_t> bytes);
    // Throws std::system_error when the file cannot be read.
    [[nodiscard]] LanguageFileStatus LoadFromFile(const std::filesystem::path& path);
    [[nodiscard]] std::vector<std::uint8_t> WriteLanguageData() const;
    // Throws std::system_error when the file cannot be written (the old one stays).
    void SaveToFile(const std::filesystem::path& path) const;
    [[nodiscard]] const LanguageData& Data() const { return data_; }

    // The form finished loading: the user's two-letter language code selects the dictionary of
    // the language with that identifier, if there is one (no walk, no event).
    void Loaded();

    [[nodiscard]] const QString& Lang() const { return lang_; }
    void SetLang(const QString& id);

    [[nodiscard]] bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on);

    [[nodiscard]] int LanguageCount() const;
    [[nodiscard]] int GetLanguageIndexByShortID(const QString& id) const;
    [[nodiscard]] QString GetLanguageShortIDByIndex(int index) const;
    [[nodiscard]] static QString GetLanguageLongNameByLangID(const QString& langId);
    [[nodiscard]] static QString GetLanguageLongNameByShortID(const QString& shortId);
    [[nodiscard]] static QString GetOSDefaultLang();

    // Class names (matched with QObject::inherits) the walk leaves alone, and those handed to
    // OnCustomTranslate instead of being walked.
    [[nodiscard]] QStringList& SpecialClassName() { return specialClassName_; }
    [[nodiscard]] QStringList& CustomClassList() { return customClassList_; }
    void SetOnCustomTranslate(CustomTranslateHandler handler);
    void SetOnLanguageChanged(LanguageChangedHandler handler);

    // Live components owned by a form, process-wide.
    [[nodiscard]] static int uiParentFormCount();
    // The forms of those components, each once.
    [[nodiscard]] static QList<QWidget*> RegisteredForms();

    // Walks `form` and the objects it owns, translating "Caption" (window title, group and menu
    // title, label, button and action text) and "Hint" (tool tip) when `translate`. Returns the
    // English key of every non-empty text met, in walk order.
    QStringList WalkForm(QObject* form, bool translate);

private:
    struct WalkState {
        QStringList texts;
        QList<QObject*> visited;
        bool translate = false;
    };

    void Walk(QObject* component, const QString& baseName, WalkState& state);
    [[nodiscard]] bool IsSpecial(const QObject* object) const;
    [[nodiscard]] bool IsCustom(const QObject* object) const;
    void SelectDictionary(const QString& id);

    LanguageData data_;
    QString lang_;
    bool autoSelect_ = false;
    QStringList specialClassName_;
    QStringList customClassList_;
    CustomTranslateHandler onCustomTranslate_;
    LanguageChangedHandler onLanguageChanged_;
    QPointer<QWidget> form_;
};

}  // namespace zor
