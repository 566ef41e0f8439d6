// Whether another copy of the program runs for this user: an exclusive lock on a file in a folder
// only the user may write (the user's runtime folder, else the user's data folder, made only the
// user's when missing; never the shared temporary folder, where another account could make the
// lock's name first), held for the life of the object.
#pragma once

#include <QString>
#include <memory>

class SingleInstance {
public:
    // key names the lock; tests pass their own.
    explicit SingleInstance(const QString &key = QStringLiteral("Kelmora"));
    ~SingleInstance();
    // True when this process now holds the lock (no other copy runs). False when another copy
    // holds it, or when the lock cannot be made (Refusal says why).
    bool TryAcquire();
    // Why the lock could not be made (no folder of the user's own, a file that cannot be made or
    // is no file of the user's own), in Japanese naming the folder or file; "" when it could be made
    // (after a refused TryAcquire: another copy holds it).
    QString Refusal() const;
    void Release();
    bool IsHeld() const;
    QString LockFilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> p;
};
