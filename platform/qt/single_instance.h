#pragma once

#include <QString>
#include <memory>
#include <optional>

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
    // this one included, holds it or the lock file cannot be made (then Error() says why).
    [[nodiscard]] bool TryLock();
    // Why the last TryLock could not make the lock; empty when it did, or another holds it.
    [[nodiscard]] const QString& Error() const { return error_; }
    [[nodiscard]] bool IsLocked() const;
    void Unlock();

    // Empty when the runtime folder cannot be made or the name could escape it.
    [[nodiscard]] static QString LockFilePath(const QString& name);

private:
    QString name_;
    QString error_;
    std::unique_ptr<QLockFile> file_;
};

// Takes the program's lock for the session. nullopt when it holds it; otherwise the exit code to
// end with: 0 when another instance runs, 1 after telling on standard error why there is no lock.
[[nodiscard]] std::optional<int> TakeProgramLock(SingleInstanceLock& lock, const char* program);

}  // namespace zor
