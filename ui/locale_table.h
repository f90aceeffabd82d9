#pragma once

#include <QLocale>
#include <QString>
#include <vector>

namespace zor {

// A locale known by its Windows language ID, with the language's native name from Qt's locale
// data (CLDR through ICU). The IDs are what language files use as language identifiers.
struct LocaleEntry {
    QString langId;  // 4 upper-case hexadecimal digits, "0804"
    QLocale locale;
    QString nativeName;
    bool hasCountry;  // the locale names a country (the short-ID lookup uses only these)
};

// The process-wide table, built on first use. Duplicate IDs are allowed; the first one wins.
[[nodiscard]] const std::vector<LocaleEntry>& LocaleTable();

// Native name of a language ID, compared without case; empty when unknown.
[[nodiscard]] QString NativeNameByLangId(const QString& langId);
// The same over the locales that name a country.
[[nodiscard]] QString NativeNameByShortId(const QString& shortId);

// Language ID of a locale: its own entry, else one of the same script, else the main one of its
// language, else "0409" (also for the C locale).
[[nodiscard]] QString LangIdOfLocale(const QLocale& locale);

// Lower-case ISO 639 language code of a locale ("en", "zh"); "en" for the C locale.
[[nodiscard]] QString TwoLetterLanguageCode(const QLocale& locale);

}  // namespace zor
