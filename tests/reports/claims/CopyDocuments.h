// Helpers of the tests of the documents printed with their 控 copy (claims and receipts): a
// layout that notes what each fetch supplied, rows of claims and copies, the titles of the
// pages, and the places of the controls of a layout drawn in millimetres.
#pragma once

#include "reports/estimates/DocumentRows.h"

// A layout noting what each fetch supplied: the group key, the copy (empty for a layout without
// copies) and whether it was a record ("r") or a blank row ("b").
template <class L>
class Recorded : public L {
public:
    using L::L;
    QStringList keys, copies, rows;

protected:
    void FetchData(bool &eof) override
    {
        Recordset *rs = this->Source();
        const int before = rs && !rs->Eof() ? rs->AbsolutePosition() : -2;
        L::FetchData(eof);
        if (eof)
            return;
        const int after = rs->Eof() ? -1 : rs->AbsolutePosition();
        keys << this->Fields(QStringLiteral("GrpKey")).Value();
        copies << (this->HasField(QStringLiteral("Copy")) ? this->Fields(QStringLiteral("Copy")).Value() : QString());
        rows << (before >= 0 && after != before ? QStringLiteral("r") : QStringLiteral("b"));
    }
};

// Lines of claims and copies: {claim, copy, lines}, in the builder's order.
struct Block {
    int askNo, copy, lines;
};
inline Recordset Blocks(const std::vector<Block> &blocks)
{
    std::vector<DocLine> lines;
    for (const Block &b : blocks)
        for (int i = 0; i < b.lines; ++i)
            lines.push_back({b.askNo,
                             {{QStringLiteral("Copy"), QString::number(b.copy)},
                              {QStringLiteral("ClaimNm"), QStringLiteral("請求先%1").arg(b.askNo)}}});
    return DocumentRows(lines);
}

// lblTitle of every page.
inline QStringList Titles(const Report &r)
{
    QStringList t;
    for (const Page &p : r.Pages().pages)
        t << p.TextsOf(QStringLiteral("lblTitle")).join(QLatin1Char('|'));
    return t;
}

// Where a control of a layout drawn in millimetres prints (ExpectPlaces): its box in the
// layout's millimetres from the top left of its section, which starts `top` twips from the top
// of the page.
inline Place MmPlace(const char *control, int top, double x, double y, double w, double h, double size,
                     HAlign align = HAlign::Left, bool bold = false)
{
    return {control, Tw(x), top + Tw(y), Tw(w), Tw(h), size, align, bold};
}
