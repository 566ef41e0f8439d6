// The national postal-code list as the postal service publishes it (KEN_ALL.CSV): CP932, CR LF,
// 15 fields a line (local government code, old code, 7-digit code, three readings in half-width
// kana, prefecture, city, town, six flags). Read into the rows of the postal-code dictionary:
//  - a town whose parenthesis is not closed on its line goes on over the following lines of
//    the same code; the parts are joined into one town,
//  - a parenthesised part of a town (floors of a building, lists of house numbers, "その他")
//    is left out: the dictionary names the town,
//  - "以下に掲載がない場合", "…の次に番地がくる場合" and "…一円" (a whole city) stand for an
//    empty town,
//  - rows that then say the same (code, prefecture, city, town) are kept once.
#pragma once

#include "masters/clsZip.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QIODevice;

namespace ZipCsv {

// The file name the postal service gives the list.
inline QString FileName() { return QStringLiteral("KEN_ALL.CSV"); }

// Reads the list from the device one line at a time, never holding more than a line and a
// buffer of a fixed size, and hands every row to row in the file's order (rows that say the same
// are not dropped here). A line that is not of the list's form (longer than any line of the list,
// a control character, not CP932, another number of fields, a code that is not seven digits)
// raises error 0x80040201 naming its line number, as does a list without a row. progress, when
// given, is told how many bytes have been read after each buffer.
void ForEachRow(QIODevice &in, const std::function<void(const clsZip &)> &row,
                const std::function<void(qint64)> &progress = {});

// The rows of the file's bytes (ForEachRow), in the file's order, rows that say the same kept once.
QList<clsZip> Parse(const QByteArray &cp932);

// The town as the dictionary keeps it (the rules above), of a whole town text.
QString TownOf(const QString &town);

// ForEachRow of the file; a file that cannot be read raises, naming the file. progress is told
// the bytes read and the file's size.
void ReadRows(const QString &path, const std::function<void(const clsZip &)> &row,
              const std::function<void(qint64, qint64)> &progress = {});

} // namespace ZipCsv
