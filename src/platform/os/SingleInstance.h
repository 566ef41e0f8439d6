// Whether another copy of the program runs for this user: an exclusive lock on a file in the
// user's runtime folder, held for the life of the object.
#pragma once

#include <QString>
#include <memory>

class SingleInstance {
public:
    // key names the lock; tests pass their own.
    explicit SingleInstance(const QString &key = QStringLiteral("Kelmora"));
    ~SingleInstance();
    // True when this process now holds the lock (no other copy runs).
    bool TryAcquire();
    void Release();
    bool IsHeld() const;
    QString LockFilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> p;
};
