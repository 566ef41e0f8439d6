// Estimates of the workers' accident breakdown tests: a wheelchair billed to the 労災 office
// and the patient, and a 長下肢装具 with a line in every section of the orthosis sheet.
#pragma once

#include "support/app/EstimateFixture.h"

// A 普通型車椅子 (or the 種目 given) billed to the 労災 office and the patient: three element
// lines (111,000 yen), two parts (15,900 yen), no discounts, tax 10 %: 126,900 + 12,690 =
// 139,590.
inline SampleEstimate Wheelchair(const QString &item = QStringLiteral("車椅子"))
{
    SampleEstimate s = MakeSampleEstimate({.Discount1 = "100"});
    s.Est.EstNm = QStringLiteral("普通型車椅子");
    s.Items = {SampleItem("1", item, "普通型", "普通型車椅子", "自走式", "1")};
    s.MkElms = {SampleElement("1", "1", "基本価格", "アルミニウム合金", "1", "100000"),
                SampleElement("1", "2", "座席", "張り調整式", "1", "8000"),
                SampleElement("1", "3", "ブレーキ", "延長レバー", "2", "3000")};
    s.CpElms = {SamplePart("1", "1", "クッション", "ウレタンフォーム", "架空工業", "C-40", "1", "15000"),
                SamplePart("1", "2", "転倒防止装置", "*", "サンプル製作所", "T-2", "2", "900")};
    s.Asks = {SampleClaim("1", "14", "神奈川労働局", "125631", "2026/03/10"),
              SampleClaim("2", "99", "見本 太郎", "13959", "2026/03/12", "13959", "2026/03/13")};
    return s;
}

// A 長下肢装具 (両側支柱) billed to the 労災 office: a line in each of the five sections (the
// joints two), the given number of parts (1,000 yen each), no discounts, tax 10 %.
inline SampleEstimate LongLegBrace(int parts = 2)
{
    SampleEstimate s = MakeSampleEstimate({.Discount1 = "100"});
    s.Est.EstNm = QStringLiteral("長下肢装具（両側支柱）");
    s.Items = {SampleItem("1", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1")};
    s.MkElms = {SampleElement("1", "1", "基本価格", "", "1", "60000"),
                SampleElement("1", "2", "膝継手", "単軸遊動", "2", "24000"),
                SampleElement("1", "3", "足継手", "ダブルクレンザック", "2", "30000"),
                SampleElement("1", "4", "支持部", "両側金属支柱（ステンレス）", "2", "40000"),
                SampleElement("1", "5", "その他の加算要素", "膝当て", "1", "4500"),
                SampleElement("1", "6", "付属品等の加算要素", "ベルト（マジックテープ式）", "3", "4500")};
    s.CpElms.clear();
    for (int i = 1; i <= parts; ++i)
        s.CpElms << SamplePart("1", QString::number(i), QStringLiteral("足部覆い%1").arg(i), "革製", "架空工業",
                               QStringLiteral("S-%1").arg(i), "1", "1000");
    s.Asks = {SampleClaim("1", "14", "神奈川労働局", "180000", "2026/03/10")};
    return s;
}
