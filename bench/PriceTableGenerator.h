// The price tables of the price benchmarks, made by formula from each row's index: 15 種目
// (prostheses, orthoses, wheelchairs, others), 8 採型区分, 5 名称 and up to 17 形式 per
// combination, wheelchair base prices by 適用, orthoses by 採型採寸区分, parts with and without
// a part code, every 50th item and every 20th part withdrawn or not in use. The global price
// data-access instances must be prepared on the connection.
#pragma once

#include "core/SharedInstances.h"
#include "platform/db/Connection.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"

#include <QString>
#include <QStringList>

namespace PriceBench {

inline const QStringList &Items()
{
    static const QStringList items = {
        "殻構造義手", "殻構造義足",   "骨格構造義手", "骨格構造義足",                 // prostheses
        "下肢装具",   "靴型装具",     "体幹装具",     "上肢装具",     "座位保持装置", // orthoses and seating
        "車椅子",     "車いす",       "電動車椅子",   "電動車いす",                   // wheelchairs
        "義眼",       "歩行補助つえ",                                                 // others
    };
    return items;
}
constexpr int kItemCount = 15;
constexpr int kKbnCount = 8;

inline bool IsOrthosis(int t) { return t >= 4 && t <= 8; }
inline bool IsWheelchair(int t) { return t >= 9 && t <= 12; }

inline QString Kbn(int k) { return QStringLiteral("区分%1").arg(k); }
inline QString Name(int n) { return QStringLiteral("名称%1").arg(n); }
inline QString Form(int f) { return QStringLiteral("形式%1").arg(f); }
inline QString PartName(int i) { return QStringLiteral("部品%1").arg(i / kItemCount % 40); }
inline QString PartForm(int i) { return QStringLiteral("型%1").arg(i / 600); }
inline QString PartCode(int i)
{
    return i % 10 != 0 ? QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')) : QString();
}

// Rows per table.
struct Sizes {
    int Items = 3000;
    int Bases = 5000;
    int Adds = 3000;
    int Elmts = 6000;
    int Parts = 3000;
};

// Writes the rows in one transaction on the connection.
inline void Fill(Connection &conn, const Sizes &n = Sizes())
{
    const QString stamp = QStringLiteral("2024/04/01 00:00:00");
    conn.BeginTrans();
    // Items: every 種目 × 8 採型区分 × 5 名称 × 5 形式.
    for (int i = 0; i < n.Items; ++i) {
        clsPriceItem r;
        r.ID = QString::number(i + 1);
        r.Item = Items()[i % kItemCount];
        r.PickKbn = Kbn(i / kItemCount % kKbnCount);
        r.Name = Name(i / 120 % 5);
        r.Form = Form(i / 600);
        r.AddDate = r.UpdDate = stamp;
        r.UpdUserNo = "1";
        r.UseFlg = (i % 50 == 49) ? "1" : "0";
        Shared<clsPriceItemManager>().SaveInit(r);
    }
    // Base prices: the same combinations with up to nine forms; wheelchairs by 適用, orthoses by
    // 採型採寸区分.
    for (int i = 0; i < n.Bases; ++i) {
        const int t = i % kItemCount, k = i / kItemCount % kKbnCount, nm = i / 120 % 5, f = i / 600;
        clsPriceBase r;
        r.ID = QString::number(100000 + i);
        r.Seq = QString::number(i + 1);
        r.Item = Items()[t];
        r.PickKbn = Kbn(k);
        r.Name = Name(nm);
        r.Form = IsWheelchair(t) ? Form(f / 4) : Form(f);
        if (IsWheelchair(t))
            r.Apply = QString::number(f % 4 + 1);
        if (IsOrthosis(t))
            r.PickStyle = QString::number(nm * 10 + f + 1);
        r.NewPrice1 = QString::number(10000 + i * 7);
        r.NewPrice2 = QString::number(9000 + i * 7);
        r.NewPrice3 = QString::number(8000 + i * 7);
        r.AddDate = r.UpdDate = stamp;
        r.UpdUserNo = "1";
        r.UseFlg = "0";
        Shared<clsPriceBaseManager>().SaveInit(r);
    }
    for (int i = 0; i < n.Adds; ++i) {
        clsPriceAdd r;
        r.ID = QString::number(200000 + i);
        r.Item = Items()[i % kItemCount];
        r.PickKbn = Kbn(i / kItemCount % kKbnCount);
        r.AddElmt = QStringLiteral("加算%1").arg(i / 120);
        r.GrantRepair = "1";
        r.NewPrice = QString::number(1000 + i);
        r.AddDate = r.UpdDate = stamp;
        r.UseFlg = "0";
        Shared<clsPriceAddManager>().SaveInit(r);
    }
    for (int i = 0; i < n.Elmts; ++i) {
        clsPriceElmt r;
        r.ID = QString::number(300000 + i);
        r.Item = Items()[i % kItemCount];
        r.PickKbn = Kbn(i / kItemCount % kKbnCount);
        r.MakeElmt = QStringLiteral("要素%1").arg(i / 120 % 10);
        r.Materials = QStringLiteral("材料%1").arg(i / 1200);
        r.NewPrice1 = QString::number(5000 + i);
        r.NewPrice2 = QString::number(4800 + i);
        r.NewPrice3 = QString::number(4500 + i);
        r.AddDate = r.UpdDate = stamp;
        r.UseFlg = "0";
        Shared<clsPriceElmtManager>().SaveInit(r);
    }
    for (int i = 0; i < n.Parts; ++i) {
        clsPriceParts r;
        r.ID = QString::number(400000 + i);
        r.Item = Items()[i % kItemCount];
        r.Name = PartName(i);
        r.Form = PartForm(i);
        r.MakerNm = QStringLiteral("メーカ%1").arg(i % 7);
        r.PartsCd = PartCode(i);
        r.UseSet = (i % 20 == 19) ? "0" : "1";
        r.NewPrice = QString::number(2000 + i);
        r.AddDate = r.UpdDate = stamp;
        r.UseFlg = "0";
        Shared<clsPricePartsManager>().SaveInit(r);
    }
    conn.CommitTrans();
}

} // namespace PriceBench
