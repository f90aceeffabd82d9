#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/settings_store.h"

namespace zor {

// Keeps one block of bytes and moves it unchanged between memory, one binary settings value
// and one file. It knows nothing of what the bytes mean.
class TuiProfile {
public:
    using Stream = std::vector<std::uint8_t>;
    // The handler writes defaults into the stream's memory.
    using TuiProfileOnRestoreToDefault = std::function<void(Stream&)>;
    // The flag arrives true; a handler that clears it cancels the operation.
    using TuiProfileEvent = std::function<void(Stream&, bool& continueFlag)>;
    using TuiProfileEvent2 = std::function<void(const Stream&)>;

    explicit TuiProfile(ISettingsStore& store) : store_(store) {}

    [[nodiscard]] RegRoot RootKey() const { return FRootKey; }
    void SetRootKey(RegRoot root) { FRootKey = root; }
    [[nodiscard]] const std::string& KeyPath() const { return FKeyPath; }
    void SetKeyPath(const std::string& keyPath) { FKeyPath = keyPath; }
    [[nodiscard]] const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& fileName) { FFileName = fileName; }
    // Folder of the file, with a trailing '/'.
    [[nodiscard]] const std::string& FilePath() const { return FFilePath; }
    // Accepted only when it differs and the folder exists; otherwise the old value stays.
    void SetFilePath(const std::string& filePath);
    // When set, loads take only a value or file of exactly this many bytes: any other size is
    // unreadable and leaves the stream as it was. 0 takes any size.
    [[nodiscard]] std::size_t RecordSize() const { return FRecordSize; }
    void SetRecordSize(std::size_t size) { FRecordSize = size; }
    // Stream size after the last Write or SetSize.
    [[nodiscard]] std::int64_t Size() const { return FSize; }
    void SetSize(std::int64_t size);

    // Writes at the start of the stream, growing it when needed, never shrinking it.
    std::size_t Write(std::span<const std::uint8_t> buffer);
    // Reads from the start; a shorter stream leaves the tail of the buffer as it was.
    std::size_t Read(std::span<std::uint8_t> buffer) const;
    // The stream as it is, valid until the next change.
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return FMemoryStream; }

    template <typename T>
    std::size_t WriteRecord(const T& record) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Write({reinterpret_cast<const std::uint8_t*>(&record), sizeof(T)});
    }
    // Write of `count` zero bytes, without a zeroed buffer to copy from.
    std::size_t WriteZeros(std::size_t count);
    // Zero-fills what a shorter stream lacks, so a reused record never keeps old bytes.
    template <typename T>
    std::size_t ReadRecord(T& record) const {
        static_assert(std::is_trivially_copyable_v<T>);
        auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
        const std::size_t n = Read({bytes, sizeof(T)});
        std::memset(bytes + n, 0, sizeof(T) - n);
        return n;
    }

    // Registry faults (a value of another type, an unwritable store) and file-system faults
    // propagate as exceptions; everything else is reported by the result.
    [[nodiscard]] bool LoadStreamFromRegistry();
    [[nodiscard]] bool SaveStreamToRegistry();
    [[nodiscard]] bool LoadStreamFromFile();
    [[nodiscard]] bool LoadStreamFromFile(const std::string& fullPath);
    // The stored file, created private to the user.
    [[nodiscard]] bool SaveStreamToFile();
    // A file the user names (SAVE AS): a symbolic link is followed only as the kernel would.
    [[nodiscard]] bool SaveStreamToFile(const std::string& fullPath);
    [[nodiscard]] bool PreSaveStreamToFile(const std::string& fullPath);
    void RestoreToDefault();

    [[nodiscard]] const Stream& StreamData() const { return FMemoryStream; }

    TuiProfileOnRestoreToDefault OnRestoreToDefault;
    TuiProfileEvent OnBeforeSaveToRegistry;
    TuiProfileEvent OnBeforeSaveToFile;
    TuiProfileEvent OnBeforeLoadFromRegistry;
    TuiProfileEvent OnBeforeLoadFromFile;
    TuiProfileEvent2 OnAfterSaveToRegistry;
    TuiProfileEvent2 OnAfterSaveToFile;
    TuiProfileEvent2 OnAfterLoadFromRegistry;
    TuiProfileEvent2 OnAfterLoadFromFile;

private:
    [[nodiscard]] bool Proceed(const TuiProfileEvent& before);
    [[nodiscard]] bool RegistryTargetValid() const;
    [[nodiscard]] bool SizeAccepted(std::size_t size) const;
    [[nodiscard]] bool ReplaceStreamWithFile(const std::string& fullPath);
    void WriteStreamToFile(const std::string& fullPath, bool namedByUser);

    ISettingsStore& store_;
    Stream FMemoryStream;
    RegRoot FRootKey = RegRoot::None;
    std::string FKeyPath;
    std::string FFileName;
    std::string FFilePath;
    std::int64_t FSize = 0;
    std::size_t FRecordSize = 0;
};

// Folder part of a path with its trailing '/', and the name part ("" when there is none).
[[nodiscard]] std::string ExtractFilePath(const std::string& path);
[[nodiscard]] std::string ExtractFileName(const std::string& path);
[[nodiscard]] std::string IncludeTrailingSlash(const std::string& path);

}  // namespace zor
