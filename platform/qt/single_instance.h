#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace zor {

// A named lock that lives as long as its process, held in <runtime folder>/<name>.lock: a lock
// file whose process has died is stale and taken over, as a mutex dies with its owner.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(QString name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object now holds the lock (or already held it); false when a live process,
    // this one included, holds it or the lock file cannot be made.
    [[nodiscard]] bool TryLock();
    [[nodiscard]] bool IsLocked() const;
    void Unlock();

    // Empty when the runtime folder cannot be made or the name could escape it.
    [[nodiscard]] static QString LockFilePath(const QString& name);

private:
    QString name_;
    std::unique_ptr<QLockFile> file_;
};

}  // namespace zor
