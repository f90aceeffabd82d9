#include "profile/tui_profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"

namespace zor {

namespace fs = std::filesystem;

namespace {
bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// One level only, as a missing grandparent means the caller named the wrong place.
bool ForceOneFolder(const std::string& folder) {
    if (folder.empty() || DirectoryExists(folder)) return true;
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}
}  // namespace

std::string ExtractFilePath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string IncludeTrailingSlash(const std::string& path) {
    if (!path.empty() && path.back() == '/') return path;
    return path + '/';
}

void TuiProfile::SetFilePath(const std::string& filePath) {
    if (filePath == FFilePath || !DirectoryExists(filePath)) return;
    FFilePath = IncludeTrailingSlash(filePath);
}

void TuiProfile::SetSize(std::int64_t size) {
    if (size == FSize || size < 0) return;
    FMemoryStream.resize(static_cast<std::size_t>(size));
    FSize = size;
}

std::size_t TuiProfile::Write(std::span<const std::uint8_t> buffer) {
    if (FMemoryStream.size() < buffer.size()) FMemoryStream.resize(buffer.size());
    std::copy(buffer.begin(), buffer.end(), FMemoryStream.begin());
    FSize = static_cast<std::int64_t>(FMemoryStream.size());
    return buffer.size();
}

std::size_t TuiProfile::WriteZeros(std::size_t count) {
    std::fill_n(FMemoryStream.begin(), std::min(count, FMemoryStream.size()), std::uint8_t{0});
    if (FMemoryStream.size() < count) FMemoryStream.resize(count);
    FSize = static_cast<std::int64_t>(FMemoryStream.size());
    return count;
}

std::size_t TuiProfile::Read(std::span<std::uint8_t> buffer) const {
    const std::size_t n = std::min(buffer.size(), FMemoryStream.size());
    std::copy_n(FMemoryStream.begin(), n, buffer.begin());
    return n;
}

bool TuiProfile::Proceed(const TuiProfileEvent& before) {
    bool continueFlag = true;
    if (before) before(FMemoryStream, continueFlag);
    return continueFlag;
}

bool TuiProfile::RegistryTargetValid() const {
    return (FRootKey == RegRoot::CurrentUser || FRootKey == RegRoot::LocalMachine) &&
           !FKeyPath.empty() && !FFileName.empty();
}

bool TuiProfile::LoadStreamFromRegistry() {
    if (!Proceed(OnBeforeLoadFromRegistry)) return false;
    if (!RegistryTargetValid()) return false;
    if (!store_.CreateKey(FRootKey, FKeyPath)) return false;
    auto data = store_.ReadBinary(FRootKey, FKeyPath, FFileName);
    if (!data || !SizeAccepted(data->size())) return false;
    FMemoryStream = std::move(*data);
    if (OnAfterLoadFromRegistry) OnAfterLoadFromRegistry(FMemoryStream);
    return true;
}

bool TuiProfile::SaveStreamToRegistry() {
    if (!Proceed(OnBeforeSaveToRegistry)) return false;
    if (!RegistryTargetValid()) return false;
    if (!store_.CreateKey(FRootKey, FKeyPath)) return false;
    store_.WriteBinary(FRootKey, FKeyPath, FFileName, FMemoryStream);
    if (OnAfterSaveToRegistry) OnAfterSaveToRegistry(FMemoryStream);
    return true;
}

bool TuiProfile::SizeAccepted(std::size_t size) const {
    return FRecordSize == 0 || size == FRecordSize;
}

bool TuiProfile::ReplaceStreamWithFile(const std::string& fullPath) {
    Stream bytes = ReadWholeFile(fullPath);
    if (!SizeAccepted(bytes.size())) return false;
    FMemoryStream = std::move(bytes);
    if (OnAfterLoadFromFile) OnAfterLoadFromFile(FMemoryStream);
    return true;
}

void TuiProfile::WriteStreamToFile(const std::string& fullPath, bool namedByUser) {
    // The stored profiles hold recorded macros and keys: only the user reads them. A file the
    // user names gets what their umask gives.
    if (namedByUser) {
        WriteFileAtomically(fullPath, FMemoryStream, 0666, LinkFollowing::Trusted);
    } else {
        WriteFileAtomically(fullPath, FMemoryStream, 0600);
    }
    if (OnAfterSaveToFile) OnAfterSaveToFile(FMemoryStream);
}

bool TuiProfile::LoadStreamFromFile() {
    if (!Proceed(OnBeforeLoadFromFile)) return false;
    if (FFilePath.empty()) return false;
    FFilePath = IncludeTrailingSlash(FFilePath);
    if (!FileExists(FFilePath + FFileName)) return false;
    return ReplaceStreamWithFile(FFilePath + FFileName);
}

bool TuiProfile::LoadStreamFromFile(const std::string& fullPath) {
    if (!FileExists(fullPath)) return false;
    if (!Proceed(OnBeforeLoadFromFile)) return false;
    return ReplaceStreamWithFile(fullPath);
}

bool TuiProfile::SaveStreamToFile() {
    if (!Proceed(OnBeforeSaveToFile)) return false;
    if (FFilePath.empty()) return false;
    FFilePath = IncludeTrailingSlash(FFilePath);
    WriteStreamToFile(FFilePath + FFileName, false);
    return true;
}

bool TuiProfile::SaveStreamToFile(const std::string& fullPath) {
    if (!ForceOneFolder(ExtractFilePath(fullPath))) return false;
    if (!Proceed(OnBeforeSaveToFile)) return false;
    WriteStreamToFile(fullPath, true);
    return true;
}

bool TuiProfile::PreSaveStreamToFile(const std::string& fullPath) {
    const std::string folder = ExtractFilePath(fullPath);
    if (!ForceOneFolder(folder)) return false;
    FFilePath = folder;
    FFileName = ExtractFileName(fullPath);
    return true;
}

void TuiProfile::RestoreToDefault() {
    if (OnRestoreToDefault) OnRestoreToDefault(FMemoryStream);
}

}  // namespace zor
