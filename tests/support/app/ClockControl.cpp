/*
 * Keeps the time in a shared value that the installed clock function co-owns, so readings outlive
 * the FrozenClock object.
 */
#include "support/app/ClockControl.h"

#include "core/SystemClock.h"

void FrozenClock::Freeze(const QDateTime &start)
{
    *m_now = start;
    SystemClock::SetNow([now = m_now] { return *now; });
}

QString FrozenClock::Stamp() const { return m_now->toString(QStringLiteral("yyyyMMddHHmmss")); }

void FrozenClock::Tick(int seconds) { *m_now = m_now->addSecs(seconds); }
