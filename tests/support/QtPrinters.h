// Readable test output for Qt values: a failed comparison prints the texts themselves, not the
// bytes of the objects. Every test source includes this header through the tests' precompiled
// header, so each printer below is the one every test program uses (an include of its own is
// harmless).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(l.at(i), os);
    }
    *os << '}';
}

inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }

// The variant's type and its value as text ("QVariant(int, 12)"); an empty variant as "QVariant()".
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << v.typeName() << ", ";
    PrintTo(v.toString(), os);
    *os << ')';
}

inline void PrintTo(const QDateTime &d, std::ostream *os)
{
    *os << d.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString();
}

inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(QStringLiteral("yyyy/MM/dd")).toStdString(); }
