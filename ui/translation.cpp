#include "ui/translation.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ui/language_file.h"

namespace zor {
namespace {

struct Dictionary {
    QHash<QString, QString> byKey;
    QHash<QString, QString> byValue;
};

struct CurrentState {
    std::mutex mutex;
    std::shared_ptr<const Dictionary> dictionary;
    TranslateMode mode = TranslateMode::kNormal;
};

CurrentState& State() {
    static CurrentState state;
    return state;
}

struct Listener {
    QPointer<QObject> context;
    std::function<void()> retranslate;
};

std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}

constexpr char kKeyPrefix[] = "zorTextKey:";
constexpr char kShownPrefix[] = "zorTextShown:";
constexpr char kFollowedProperty[] = "zorTextFollowed";
constexpr char kSelfTranslatingProperty[] = "zorSelfTranslating";

std::shared_ptr<const Dictionary> Compile(QStringList lines) {
    SortLanguageLines(lines);
    auto dictionary = std::make_shared<Dictionary>();
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        // First in sorted order wins.
        if (!dictionary->byKey.contains(key)) dictionary->byKey.insert(key, value);
        if (!dictionary->byValue.contains(value)) dictionary->byValue.insert(value, key);
    }
    return dictionary;
}

void NotifyListeners() {
    std::vector<Listener>& listeners = Listeners();
    std::erase_if(listeners, [](const Listener& l) { return l.context.isNull(); });
    // A copy: a listener may add listeners.
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& listener : snapshot) {
        if (!listener.context.isNull()) listener.retranslate();
    }
}

void SetMode(TranslateMode mode) {
    const std::lock_guard lock(State().mutex);
    State().mode = mode;
}

void ReplaceDictionary(std::shared_ptr<const Dictionary> next) {
    if (HasCurrentDictionary()) {
        SetMode(TranslateMode::kReverse);
        NotifyListeners();
        SetMode(TranslateMode::kNormal);
    }
    {
        const std::lock_guard lock(State().mutex);
        State().dictionary = std::move(next);
    }
    NotifyListeners();
}

QByteArray Tagged(const char* prefix, const char* property) {
    return QByteArray(prefix) + property;
}

}  // namespace

QString Translate(const QString& text) {
    if (text.isEmpty()) return text;
    std::shared_ptr<const Dictionary> dictionary;
    TranslateMode mode = TranslateMode::kNormal;
    {
        const std::lock_guard lock(State().mutex);
        dictionary = State().dictionary;
        mode = State().mode;
    }
    if (!dictionary) return text;
    const QHash<QString, QString>& table =
        mode == TranslateMode::kNormal ? dictionary->byKey : dictionary->byValue;
    const auto found = table.constFind(text);
    if (found == table.cend() || found->isEmpty()) return text;
    return *found;
}

bool HasCurrentDictionary() {
    const std::lock_guard lock(State().mutex);
    return State().dictionary != nullptr;
}

TranslateMode CurrentTranslateMode() {
    const std::lock_guard lock(State().mutex);
    return State().mode;
}

void MakeDictionaryCurrent(const QStringList& lines) {
    ReplaceDictionary(Compile(lines));
}

void DropCurrentDictionary() {
    ReplaceDictionary(nullptr);
}

void OnDictionaryChanged(QObject* context, std::function<void()> retranslate) {
    Listeners().push_back(Listener{context, std::move(retranslate)});
}

QString TranslateTextProperty(QObject* object, const char* property, bool write) {
    const QVariant value = object->property(property);
    if (!value.isValid()) return {};
    const QString current = value.toString();
    if (current.isEmpty()) return {};
    const QByteArray keyName = Tagged(kKeyPrefix, property);
    const QByteArray shownName = Tagged(kShownPrefix, property);
    const QVariant recordedKey = object->property(keyName.constData());
    const bool unchangedSinceOurWrite =
        recordedKey.isValid() && object->property(shownName.constData()).toString() == current;
    const QString key = unchangedSinceOurWrite ? recordedKey.toString() : current;
    if (!write) return key;
    const QString translated = Translate(key);
    if (translated != current) object->setProperty(property, translated);
    object->setProperty(keyName.constData(), key);
    // Read back: a widget may normalise what it was given.
    object->setProperty(shownName.constData(), object->property(property).toString());
    return key;
}

void SetTranslatedText(QObject* object, const char* property, const QString& englishText) {
    object->setProperty(property, englishText);
    // Recorded as our own write, so the English text is the key even if it happens to equal
    // the translation shown before.
    object->setProperty(Tagged(kKeyPrefix, property).constData(), englishText);
    object->setProperty(Tagged(kShownPrefix, property).constData(),
                        object->property(property).toString());
    TranslateTextProperty(object, property);
    QStringList followed = object->property(kFollowedProperty).toStringList();
    const QString name = QString::fromLatin1(property);
    if (followed.contains(name)) return;
    const bool firstFollowed = followed.isEmpty();
    followed.append(name);
    object->setProperty(kFollowedProperty, followed);
    if (!firstFollowed) return;
    OnDictionaryChanged(object, [object] {
        // Keys are kept, so the reverse run has nothing to undo here.
        if (CurrentTranslateMode() == TranslateMode::kReverse) return;
        const QStringList names = object->property(kFollowedProperty).toStringList();
        for (const QString& each : names) {
            TranslateTextProperty(object, each.toLatin1().constData());
        }
    });
}

void MarkSelfTranslating(QObject* object) {
    object->setProperty(kSelfTranslatingProperty, true);
}

bool IsSelfTranslating(const QObject* object) {
    return object->property(kSelfTranslatingProperty).toBool();
}

}  // namespace zor
