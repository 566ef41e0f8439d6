// Template estimates written straight into their four tables for the tests of the template
// list, the template printouts and their data builder. ProductTemplate() is a template of two
// items composed from the price fixture's tables (tests/fixtures/prices/price_tables.sql).
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace TemplateSeed {

// Values as SQL literals: "" is NULL, a number goes bare, anything else quoted.
inline QString Lit(const QString &v)
{
    if (v.isEmpty())
        return QStringLiteral("NULL");
    bool number = false;
    v.toDouble(&number);
    if (number && !v.startsWith(QLatin1Char('0')))
        return v;
    QString q = v;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

inline QString Values(const QStringList &values)
{
    QStringList lits;
    for (const QString &v : values)
        lits << Lit(v);
    return lits.join(QStringLiteral(", "));
}

inline void Insert(Connection *c, const QString &table, const QString &columns, const QStringList &values)
{
    c->Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, columns, Values(values)));
}

// A header: 製品ID, 製品コード, 製品名称 and the class totals without tax.
inline void Header(Connection *c, const QString &id, const QString &cd, const QString &nm, const QString &small,
                   const QString &middle, const QString &big)
{
    Insert(c, QStringLiteral("マスタ見積情報"),
           QStringLiteral(
               "[製品ID], [製品コード], [製品名称], [価格設定年度], [小人価格], [中人価格], [大人価格], [編集者No]"),
           {id, cd, nm, QStringLiteral("2024"), small, middle, big, QStringLiteral("1")});
}

inline void Item(Connection *c, const QString &id, int no, const QString &item, const QString &kbn, const QString &name,
                 const QString &form, const QString &style)
{
    Insert(c, QStringLiteral("マスタ見積種目"),
           QStringLiteral("[製品ID], [製品種目No], [種目], [採型区分], [名称], [形式], [採型採寸], [交付修理]"),
           {id, QString::number(no), item, kbn, name, form, style, QStringLiteral("1")});
}

// An element line; the three class prices small, middle, big.
inline void Mk(Connection *c, const QString &id, int item, int no, const QString &elmt, const QString &materials,
               const QString &suryo, const QString &small, const QString &middle, const QString &big)
{
    Insert(c, QStringLiteral("マスタ見積基本製作要素"),
           QStringLiteral(
               "[製品ID], [製品種目No], [要素No], [製作要素], [原材料等], [数量], [小人価格], [中人価格], [大人価格]"),
           {id, QString::number(item), QString::number(no), elmt, materials, suryo, small, middle, big});
}

inline void Cp(Connection *c, const QString &id, int item, int no, const QString &partsNm, const QString &form,
               const QString &maker, const QString &code, const QString &suryo, const QString &price)
{
    Insert(c, QStringLiteral("マスタ見積完成要素"),
           QStringLiteral(
               "[製品ID], [製品種目No], [要素No], [部品名称], [形式等], [メーカー名], [部品コード], [数量], [価格]"),
           {id, QString::number(item), QString::number(no), partsNm, form, maker, code, suryo, price});
}

// Two items priced from the price fixture: a 長下肢装具 (採型) with its base price, an addition,
// two struts and a ring, and a 大腿義足 with its base price and socket; parts for both.
// Adult elements 307000, parts 82000; totals without tax 377500 / 384800 / 389000.
inline void ProductTemplate(Connection *c, const QString &id = QStringLiteral("00000001"),
                            const QString &cd = QStringLiteral("L-100"))
{
    Header(c, id, cd, QStringLiteral("長下肢装具・大腿義足セット"), QStringLiteral("377500"), QStringLiteral("384800"),
           QStringLiteral("389000"));
    Item(c, id, 1, QStringLiteral("下肢装具"), QStringLiteral("長下肢装具"), QStringLiteral("長下肢装具"),
         QStringLiteral("両側支柱"), QStringLiteral("1"));
    Item(c, id, 2, QStringLiteral("殻構造義足"), QStringLiteral("大腿義足"), QStringLiteral("大腿義足"),
         QStringLiteral("差込式"), QStringLiteral("0"));
    Mk(c, id, 1, 1, QStringLiteral("基本価格"), QString(), "1", "55000", "58000", "60000");
    Mk(c, id, 1, 2, QStringLiteral("加算"), QStringLiteral("膝継手（遊動式）"), "1", "12000", "12000", "12000");
    Mk(c, id, 1, 3, QStringLiteral("支柱"), QStringLiteral("両側金属支柱"), "2", "36000", "38000", "40000");
    Mk(c, id, 1, 4, QStringLiteral("半月"), QStringLiteral("金属"), "1", "4500", "4800", "5000");
    Mk(c, id, 2, 1, QStringLiteral("基本価格"), QString(), "1", "150000", "150000", "150000");
    Mk(c, id, 2, 2, QStringLiteral("ソケット"), QStringLiteral("熱硬化性樹脂"), "1", "38000", "40000", "40000");
    Cp(c, id, 1, 1, QStringLiteral("足継手"), QStringLiteral("遊動"), QStringLiteral("サンプル製作所"), "A-1", "2",
       "12000");
    Cp(c, id, 2, 1, QStringLiteral("膝継手"), QStringLiteral("単軸"), QStringLiteral("架空工業"), "K-100", "1",
       "50000");
    Cp(c, id, 2, 2, QStringLiteral("足部"), QStringLiteral("SACH足"), QStringLiteral("サンプル製作所"), QString(), "1",
       "20000");
}

} // namespace TemplateSeed
