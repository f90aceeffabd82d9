#include "ui/locale_table.h"

#include <array>
#include <string_view>

namespace zor {
namespace {

struct KnownLocale {
    const char* langId;
    const char* name;
};

// Windows language IDs of common languages and the locales they stand for. Within one language
// the main locale comes first, so it is the one a locale of that language without its own entry
// maps to.
constexpr std::array kKnownLocales{
    KnownLocale{"0409", "en_US"}, KnownLocale{"0809", "en_GB"}, KnownLocale{"0C09", "en_AU"},
    KnownLocale{"1009", "en_CA"}, KnownLocale{"0804", "zh_CN"}, KnownLocale{"0404", "zh_TW"},
    KnownLocale{"0C04", "zh_HK"}, KnownLocale{"1004", "zh_SG"}, KnownLocale{"0407", "de_DE"},
    KnownLocale{"0C07", "de_AT"}, KnownLocale{"0807", "de_CH"}, KnownLocale{"040C", "fr_FR"},
    KnownLocale{"080C", "fr_BE"}, KnownLocale{"0C0C", "fr_CA"}, KnownLocale{"100C", "fr_CH"},
    KnownLocale{"0C0A", "es_ES"}, KnownLocale{"080A", "es_MX"}, KnownLocale{"0410", "it_IT"},
    KnownLocale{"0810", "it_CH"}, KnownLocale{"0416", "pt_BR"}, KnownLocale{"0816", "pt_PT"},
    KnownLocale{"0411", "ja_JP"}, KnownLocale{"0412", "ko_KR"}, KnownLocale{"0419", "ru_RU"},
    KnownLocale{"0422", "uk_UA"}, KnownLocale{"0415", "pl_PL"}, KnownLocale{"0405", "cs_CZ"},
    KnownLocale{"041B", "sk_SK"}, KnownLocale{"040E", "hu_HU"}, KnownLocale{"0418", "ro_RO"},
    KnownLocale{"0402", "bg_BG"}, KnownLocale{"041A", "hr_HR"}, KnownLocale{"0424", "sl_SI"},
    KnownLocale{"0408", "el_GR"}, KnownLocale{"041F", "tr_TR"}, KnownLocale{"0413", "nl_NL"},
    KnownLocale{"0813", "nl_BE"}, KnownLocale{"0406", "da_DK"}, KnownLocale{"041D", "sv_SE"},
    KnownLocale{"0414", "nb_NO"}, KnownLocale{"040B", "fi_FI"}, KnownLocale{"040F", "is_IS"},
    KnownLocale{"0425", "et_EE"}, KnownLocale{"0426", "lv_LV"}, KnownLocale{"0427", "lt_LT"},
    KnownLocale{"0401", "ar_SA"}, KnownLocale{"040D", "he_IL"}, KnownLocale{"0429", "fa_IR"},
    KnownLocale{"0439", "hi_IN"}, KnownLocale{"041E", "th_TH"}, KnownLocale{"042A", "vi_VN"},
    KnownLocale{"0421", "id_ID"}, KnownLocale{"043E", "ms_MY"}, KnownLocale{"0403", "ca_ES"},
};

constexpr char kFallbackLangId[] = "0409";
constexpr char kFallbackLanguageCode[] = "en";

std::vector<LocaleEntry> BuildTable() {
    std::vector<LocaleEntry> table;
    table.reserve(kKnownLocales.size());
    for (const KnownLocale& known : kKnownLocales) {
        const QLocale locale(QString::fromLatin1(known.name));
        // Qt falls back to the C locale for data it does not carry; such a locale has no name.
        if (locale.language() == QLocale::C) continue;
        table.push_back(LocaleEntry{QString::fromLatin1(known.langId), locale,
                                    locale.nativeLanguageName(),
                                    locale.territory() != QLocale::AnyTerritory});
    }
    return table;
}

QString FindNativeName(const QString& id, bool countriesOnly) {
    for (const LocaleEntry& entry : LocaleTable()) {
        if (countriesOnly && !entry.hasCountry) continue;
        if (entry.langId.compare(id, Qt::CaseInsensitive) == 0) return entry.nativeName;
    }
    return {};
}

}  // namespace

const std::vector<LocaleEntry>& LocaleTable() {
    static const std::vector<LocaleEntry> table = BuildTable();
    return table;
}

QString NativeNameByLangId(const QString& langId) {
    return FindNativeName(langId, false);
}

QString NativeNameByShortId(const QString& shortId) {
    return FindNativeName(shortId, true);
}

QString LangIdOfLocale(const QLocale& locale) {
    // Closest entry: same country, else same script (Simplified or Traditional Chinese), else
    // the main locale of the language.
    const LocaleEntry* best = nullptr;
    int bestScore = 0;
    for (const LocaleEntry& entry : LocaleTable()) {
        if (entry.locale.language() != locale.language()) continue;
        const bool sameScript = entry.locale.script() == locale.script();
        const int score = sameScript && entry.locale.territory() == locale.territory() ? 3
                          : sameScript                                                 ? 2
                                                                                       : 1;
        if (score > bestScore) {
            best = &entry;
            bestScore = score;
        }
    }
    return best != nullptr ? best->langId : QString::fromLatin1(kFallbackLangId);
}

QString TwoLetterLanguageCode(const QLocale& locale) {
    if (locale.language() == QLocale::C) return QString::fromLatin1(kFallbackLanguageCode);
    return QLocale::languageToCode(locale.language()).toLower();
}

}  // namespace zor
