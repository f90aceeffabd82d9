// Builds the language file the programs load from the translation sources: one UTF-8 file per
// language, named by its identifier, each line "English=translation". The first file gives the
// English source texts; every other file must translate exactly those texts.
//
// Usage: zor_make_language_file <output> <first.txt> [<more.txt> ...]

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "ui/language_file.h"

namespace zor {
namespace {

constexpr int kFirstSourceArg = 2;
constexpr QChar kSeparator = u'=';

void Fail(const QString& message) {
    std::fprintf(stderr, "zor_make_language_file: %s\n", qPrintable(message));
}

std::optional<LanguageEntry> ReadSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        Fail(QStringLiteral("%1 is not valid UTF-8").arg(path));
        return std::nullopt;
    }
    LanguageEntry entry{QFileInfo(path).completeBaseName(), {}};
    const QStringList lines = SplitLanguageText(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        const qsizetype at = line.indexOf(kSeparator);
        // An empty key can never be looked up, and an empty value would show the English text.
        if (at <= 0 || at == line.size() - 1) {
            Fail(QStringLiteral("%1:%2: expected \"English=translation\"").arg(path).arg(i + 1));
            return std::nullopt;
        }
        entry.dictionary.append(line);
    }
    QStringList sorted = entry.dictionary;
    SortLanguageLines(sorted);
    // Kept sorted by hand so the files of all languages read side by side.
    if (sorted != entry.dictionary) {
        Fail(QStringLiteral("%1 is not sorted").arg(path));
        return std::nullopt;
    }
    return entry;
}

QStringList Keys(const QStringList& dictionary) {
    QStringList keys;
    keys.reserve(dictionary.size());
    for (const QString& line : dictionary) keys.append(line.left(line.indexOf(kSeparator)));
    return keys;
}

bool HasDuplicates(const QStringList& sortedKeys) {
    for (qsizetype i = 1; i < sortedKeys.size(); ++i) {
        if (sortedKeys[i] == sortedKeys[i - 1]) return true;
    }
    return false;
}

int Run(std::span<char*> args) {
    if (args.size() <= static_cast<std::size_t>(kFirstSourceArg)) {
        Fail(QStringLiteral("usage: zor_make_language_file <output> <first.txt> [<more.txt> ...]"));
        return 2;
    }
    LanguageData data;
    for (std::size_t i = kFirstSourceArg; i < args.size(); ++i) {
        const QString path = QString::fromLocal8Bit(args[i]);
        std::optional<LanguageEntry> entry = ReadSource(path);
        if (!entry) return 1;
        QStringList keys = Keys(entry->dictionary);
        SortLanguageLines(keys);
        if (HasDuplicates(keys)) {
            Fail(QStringLiteral("%1 has a text twice").arg(path));
            return 1;
        }
        if (data.languages.empty()) {
            data.sources = keys;
        } else if (keys != data.sources) {
            Fail(
                QStringLiteral("%1 does not translate the same texts as the first file").arg(path));
            return 1;
        }
        data.languages.push_back(std::move(*entry));
    }
    const std::vector<std::uint8_t> bytes = WriteLanguageFile(data);
    QSaveFile out(QString::fromLocal8Bit(args[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !out.commit()) {
        Fail(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace zor

int main(int argc, char** argv) {
    return zor::Run(std::span<char*>(argv, static_cast<std::size_t>(argc)));
}
