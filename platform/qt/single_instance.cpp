/*
 * Holds a named lock file in the runtime folder so that one process at a time owns the name.
 * TryLock builds the path, tries once and keeps the QLockFile in file_ only on success. Its error
 * text separates the two kinds of failure: empty means the lock is held elsewhere, filled means it
 * could not be made, and TakeProgramLock picks its result by that.
 */
#include "platform/qt/single_instance.h"

#include <QFile>
#include <QLockFile>
#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/folders.h"

namespace zor {

SingleInstanceLock::SingleInstanceLock(QString name) : name_(std::move(name)) {}

SingleInstanceLock::~SingleInstanceLock() = default;

namespace {

[[nodiscard]] bool UsableName(const QString& name) {
    // "." and ".." may pass here, since the added suffix turns them into plain file names such as
    // "..lock".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Throws what keeps the runtime folder from being made.
[[nodiscard]] QString LockFileIn(const std::filesystem::path& folder, const QString& name) {
    const std::filesystem::path path = folder / (QFile::encodeName(name).toStdString() + ".lock");
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace

QString SingleInstanceLock::LockFilePath(const QString& name) {
    if (!UsableName(name)) return {};
    try {
        return LockFileIn(ZorRuntimeFolder(), name);
    } catch (const std::exception&) {
        return {};
    }
}

bool SingleInstanceLock::TryLock() {
    error_.clear();
    if (IsLocked()) return true;
    if (!UsableName(name_)) {
        error_ = QStringLiteral("no lock can be named \"%1\"").arg(name_);
        return false;
    }
    QString path;
    try {
        path = LockFileIn(ZorRuntimeFolder(), name_);
    } catch (const std::exception& error) {
        error_ = QString::fromLocal8Bit(error.what());
        return false;
    }
    auto file = std::make_unique<QLockFile>(path);
    // Only a dead owner makes a lock stale; a long-lived owner is the normal case.
    file->setStaleLockTime(0);
    // Zero means no waiting. LockFailedError leaves error_ empty, the sign of another holder.
    if (!file->tryLock(0)) {
        if (file->error() != QLockFile::LockFailedError) {
            error_ = QStringLiteral("cannot create %1").arg(path);
        }
        return false;
    }
    file_ = std::move(file);
    return true;
}

bool SingleInstanceLock::IsLocked() const {
    return file_ != nullptr && file_->isLocked();
}

void SingleInstanceLock::Unlock() {
    file_.reset();
}

// Gives nullopt when the lock was taken, 0 without a message when another holder has it, and 1
// after printing why it could not be made.
std::optional<int> TakeProgramLock(SingleInstanceLock& lock, const char* program) {
    if (lock.TryLock()) return std::nullopt;
    if (lock.Error().isEmpty()) return 0;
    std::cerr << program << ": cannot make the single-instance lock: "
              << lock.Error().toLocal8Bit().constData() << '\n';
    return 1;
}

}  // namespace zor
