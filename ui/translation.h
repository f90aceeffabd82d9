#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace zor {

// The process-wide current dictionary and translation function. Every shown English text goes
// through Translate(); the dictionary is chosen by TuiLanguage (or directly by the functions
// below). Translate(), HasCurrentDictionary() and CurrentTranslateMode() are safe from any
// thread (a read during a switch may meet the reverse mode); changing the dictionary and the
// listeners belong to the main thread.

enum class TranslateMode {
    kNormal,   // English key -> translation
    kReverse,  // translation -> English key (only while a dictionary is being replaced)
};

// Empty gives empty; with no dictionary, or when nothing matches, or the match is empty, the
// text itself. Normal mode matches keys, reverse mode values, case-sensitively; of duplicate
// lines the first in sorted order wins.
[[nodiscard]] QString Translate(const QString& text);
[[nodiscard]] bool HasCurrentDictionary();
[[nodiscard]] TranslateMode CurrentTranslateMode();

// Replaces the current dictionary by a copy of `lines` ("key=value"; a line without "=" has no
// key). If one was current, listeners first run once in reverse mode so texts translated in
// place turn back into their English keys; then they run once in normal mode.
void MakeDictionaryCurrent(const QStringList& lines);
// English everywhere: the same reverse run, then a normal run without dictionary.
void DropCurrentDictionary();

// Calls `retranslate` on every dictionary change while `context` lives (check
// CurrentTranslateMode() when texts are translated in place).
void OnDictionaryChanged(QObject* context, std::function<void()> retranslate);

// Shows `englishText` translated in `property` of `object` and keeps it translated from that
// English key whenever the dictionary changes.
void SetTranslatedText(QObject* object, const char* property, const QString& englishText);

// Translates one text property from its English key. The key is the text our last write left
// there, recorded on the object; when code has since written another text, that text is the new
// key. Returns the key (empty when the property is missing or empty). Writes only when `write`.
QString TranslateTextProperty(QObject* object, const char* property, bool write = true);

// A widget that keeps its own texts translated (through OnDictionaryChanged); the form walk
// leaves it and what it owns to it.
void MarkSelfTranslating(QObject* object);
[[nodiscard]] bool IsSelfTranslating(const QObject* object);

}  // namespace zor
