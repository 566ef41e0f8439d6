// A computer clock that stands still until the test moves it, so that the 順番 stamps written one
// after another are known in advance. AppFolderFixture's TearDown takes the clock away again.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

class FrozenClock {
public:
    // Makes this clock the computer's, standing at start.
    void Freeze(const QDateTime &start);

    QDateTime Now() const { return *m_now; }
    // The time as the 14-digit "yyyymmddhhnnss" of a 順番 stamp.
    QString Stamp() const;
    // Moves the clock on.
    void Tick(int seconds = 1);

private:
    std::shared_ptr<QDateTime> m_now = std::make_shared<QDateTime>();
};
