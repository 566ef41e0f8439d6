// Checks shared by the tests of the workers' accident forms: the texts of the seven amount
// boxes, a rule where the form draws it, and the company row in the three shapes the workshop's
// block prints differently (address on two lines, on one line, no company row).
#pragma once

#include "reports/claims/CopyDocuments.h"

#include "platform/db/Connection.h"

#include <QLine>

// The texts of the seven boxes, txtEstSum0 to txtEstSum6 ("<none>" for a box not printed).
inline QStringList Boxes(const Page &p)
{
    QStringList t;
    for (int i = 0; i < 7; ++i)
        t << p.TextsOf(QStringLiteral("txtEstSum%1").arg(i)).value(0, QStringLiteral("<none>"));
    return t;
}

// The rule `name` from (x1, y1) to (x2, y2), millimetres from the top left of its section, which
// starts `top` twips from the top of the page and `left` twips from its left edge.
inline void ExpectRule(const Page &p, const char *name, int left, int top, double x1, double y1, double x2, double y2)
{
    const auto items = p.ItemsOf(QString::fromUtf8(name));
    ASSERT_FALSE(items.empty()) << name;
    EXPECT_EQ(items.front()->line, QLine(left + Tw(x1), top + Tw(y1), left + Tw(x2), top + Tw(y2))) << name;
}

// A shape of the company row and what the workshop's block prints for it: 住所１ and 住所２ on the
// two lines at 10 pt (the second 255 twips high), or 住所１ alone on the second at 11 pt (300
// twips); the block empty without a company row.
struct CompanyAddress {
    const char *name;
    bool stored;
    QString addr2;
    QString line1, line2;
    double size;
    int height;
    QString zip, office, userNm;
};

// Stores each shape of the company row in turn (row 1 of 企業情報) and runs check with it.
template <class Check>
void ForEachCompanyAddress(Connection &conn, Check check)
{
    const clsOffice c = SampleCompany();
    const CompanyAddress shapes[] = {
        {"two lines", true, c.Addr2, c.Addr1, c.Addr2, 10, 255, c.Zip, c.office, c.UserNm},
        {"one line", true, QString(), QString(), c.Addr1, 11, 300, c.Zip, c.office, c.UserNm},
        {"no company row", false, QString(), QString(), QString(), 11, 300, QString(), QString(), QString()},
    };
    for (const CompanyAddress &shape : shapes) {
        SCOPED_TRACE(shape.name);
        conn.Execute(QStringLiteral("DELETE FROM [企業情報]"));
        if (shape.stored) {
            StoreSampleCompany();
            conn.Execute(QStringLiteral("UPDATE [企業情報] SET [住所２] = '%1'").arg(shape.addr2));
        }
        check(shape);
    }
}

// The workshop's block on the page as the shape prints it.
inline void ExpectWorkshopBlock(const Page &p, const CompanyAddress &c)
{
    ExpectTexts(p, {{"lblOfficeAddr1", {c.line1}},
                    {"lblOfficeAddr2", {c.line2}},
                    {"lblZip", {c.zip}},
                    {"lblOffice", {c.office}},
                    {"lblUserNm", {c.userNm}}});
    const auto first = p.ItemsOf(QStringLiteral("lblOfficeAddr1")),
               second = p.ItemsOf(QStringLiteral("lblOfficeAddr2"));
    ASSERT_FALSE(first.empty() || second.empty());
    EXPECT_EQ(first.front()->size, 10);
    EXPECT_EQ(first.front()->rect.height(), 255);
    EXPECT_EQ(second.front()->size, c.size);
    EXPECT_EQ(second.front()->rect.height(), c.height);
}
