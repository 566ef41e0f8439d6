/*
 * Answers the time from an installed function or else the system clock, cut to whole seconds
 * either way.
 */
#include "SystemClock.h"

namespace SystemClock {
namespace {
std::function<QDateTime()> &Override()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

QDateTime Now()
{
    QDateTime t = Override() ? Override()() : QDateTime::currentDateTime();
    const QTime tm = t.time();
    // Drops the milliseconds: 10:15:30.987 becomes 10:15:30.
    t.setTime(QTime(tm.hour(), tm.minute(), tm.second()));
    return t;
}

QDate Today() { return Now().date(); }

void SetNow(std::function<QDateTime()> now) { Override() = std::move(now); }

} // namespace SystemClock
