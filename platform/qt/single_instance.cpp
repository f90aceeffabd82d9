#include "platform/qt/single_instance.h"

#include <QFile>
#include <QLockFile>
#include <exception>
#include <filesystem>

#include "platform/folders.h"

namespace zor {

SingleInstanceLock::SingleInstanceLock(QString name) : name_(std::move(name)) {}

SingleInstanceLock::~SingleInstanceLock() = default;

QString SingleInstanceLock::LockFilePath(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return {};
    try {
        const std::filesystem::path path =
            ZorRuntimeFolder() / (QFile::encodeName(name).toStdString() + ".lock");
        return QFile::decodeName(QByteArray::fromStdString(path.native()));
    } catch (const std::exception&) {
        return {};
    }
}

bool SingleInstanceLock::TryLock() {
    if (IsLocked()) return true;
    const QString path = LockFilePath(name_);
    if (path.isEmpty()) return false;
    auto file = std::make_unique<QLockFile>(path);
    // Only a dead owner makes a lock stale; a long-lived owner is the normal case.
    file->setStaleLockTime(0);
    if (!file->tryLock(0)) return false;
    file_ = std::move(file);
    return true;
}

bool SingleInstanceLock::IsLocked() const {
    return file_ != nullptr && file_->isLocked();
}

void SingleInstanceLock::Unlock() {
    file_.reset();
}

}  // namespace zor
