// Readable test output for Qt values.
#pragma once

#include <QDateTime>
#include <QString>
#include <ostream>

// GoogleTest finds these functions by argument-dependent lookup, so they belong in the global
// namespace, beside the Qt types they print.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QDateTime &d, std::ostream *os)
{
    *os << d.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString();
}

inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(QStringLiteral("yyyy/MM/dd")).toStdString(); }
