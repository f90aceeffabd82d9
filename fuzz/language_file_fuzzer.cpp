// Arbitrary bytes read as a language file. A file that reads must write back to a file that
// reads to the same data, and its dictionaries must translate every source text to some text;
// a file that does not read leaves what was loaded before untouched.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ui/language_file.h"
#include "ui/translation.h"

namespace {

// What the reader's target held before: a rejected file must leave it exactly so.
zor::LanguageData Loaded() {
    zor::LanguageData data;
    data.sources = {QStringLiteral("Apply")};
    data.languages.push_back({QStringLiteral("0407"), {QStringLiteral("Apply=Anwenden")}});
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zor::LanguageData before = Loaded();
    zor::LanguageData read = before;
    if (zor::ReadLanguageFile(std::span(data, size), read) != zor::LanguageFileStatus::kOk) {
        if (read != before) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> written = zor::WriteLanguageFile(read);
    zor::LanguageData again;
    if (zor::ReadLanguageFile(written, again) != zor::LanguageFileStatus::kOk || again != read ||
        zor::WriteLanguageFile(again) != written) {
        std::abort();
    }
    for (const zor::LanguageEntry& language : read.languages) {
        zor::MakeDictionaryCurrent(language.dictionary);
        for (const QString& source : read.sources) {
            if (!source.isEmpty() && zor::Translate(source).isEmpty()) std::abort();
        }
    }
    zor::DropCurrentDictionary();
    return 0;
}
