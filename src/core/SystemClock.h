// The computer's clock, as the log file's name, the log's time stamps and the 順番 time stamps
// read it. The working date (gSysDate) is another matter. Tests set the clock with SetNow.
#pragma once

#include <QDateTime>
#include <functional>

namespace SystemClock {

// The current local date and time (seconds precision).
QDateTime Now();
QDate Today();

// Replaces the clock (an empty function restores the real one).
void SetNow(std::function<QDateTime()> now);

} // namespace SystemClock
