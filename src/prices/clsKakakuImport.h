// The revision files of a price year: five comma-separated CP932 text files, one per price
// table, named by section Kakaku of the settings file (Item 価格種目, Base 価格基本, Add 価格加算,
// Element 価格要素, Parts 価格部品), read into the price archive that clsKDBManager has open.
//
// File format: one row per line; CR LF (or a lone CR) ends a line, a lone LF stays in its line,
// and the last line may end at the end of the file without one;
// no header; fields separated by "," with no escaping (a comma between quotes still separates);
// every double quote is removed, nothing else is changed. Field k fills the k-th column of the
// table (ID first); the SQL builder types it by the archive's column (blank = no value). Every
// row gets 登録日 / 更新日 the computer's clock, 編集者No the editor number and 有効Flg 0.
// A file holds at most 32,767 lines, and its lines plus the workshop's own rows of the table (the
// work table 価格xx_個別 of the working database) at most 32,767 too.
//
// A file is taken whole or not at all: it is imported in one transaction of the archive
// connection (emptying the table first), and anything wrong rolls that transaction back, so the
// table holds what it held before. A line of the wrong form (field count, bytes that are not
// CP932) shows message 902 "n行目のデータ形式が違います。
// 処理を終了します。"; any other failure (an unreadable file, too many lines, a value the
// database refuses) is logged with the line reached ("取り込みエラー：" path n "行目") and shown
// as message 901.
#pragma once

#include "prices/clsPriceProgress.h"

#include <QString>

class Connection;

class clsKakakuImport {
public:
    explicit clsKakakuImport(clsPriceProgress &progress);

    // Reads the five file names of section Kakaku of the settings file; an absent or empty key
    // leaves that file without a name (a missing file).
    void ReadFileNames();

    // True when one of the five files (in the order Item, Base, Add, Element, Parts) is not an
    // ordinary, visible file in the folder; the later names are not looked at.
    bool IsKakakuFileMissing(const QString &folder) const;
    // The refusal of the first of the five names under which something else than a regular file
    // stands in the folder (a folder, a named pipe, a link to one), naming it and what stands
    // there; "" when there is none.
    QString OddKakakuFile(const QString &folder) const;

    // Imports the five files of the folder into the archive that clsKDBManager has open, in the
    // order Item, Base, Add, Element, Parts, with the five price managers bound to the archive
    // meanwhile; they are bound back to the working database whatever happens. Stops at the
    // first file that fails (already reported to the user); true when all five were imported.
    // A failure to bind the managers reaches the caller.
    bool ImportKakakuData(const QString &folder);

private:
    bool ImportPriceItem(Connection *archive, const QString &path);
    bool ImportPriceBase(Connection *archive, const QString &path);
    bool ImportPriceAdd(Connection *archive, const QString &path);
    bool ImportPriceElmt(Connection *archive, const QString &path);
    bool ImportPriceParts(Connection *archive, const QString &path);

    clsPriceProgress &m_progress;
    QString m_item, m_base, m_add, m_element, m_parts;
};
