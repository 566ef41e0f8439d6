#include "templates/basItemGrid.h"

#include "core/SharedInstances.h"
#include "core/clsProfile.h"
#include "masters/clsAssistManager.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/runtime/Runtime.h"
#include "prices/clsPriceItemManager.h"

namespace {

const QChar kTab = QLatin1Char('\t');

} // namespace

void SetupItemGridLists(FlexGrid *grid, bool typedKinds)
{
    QString sel = QStringLiteral("| ");
    QList<clsPriceItem> rows;
    Shared<clsPriceItemManager>().GetList(rows, QStringLiteral("[有効Flg] = 0"), QStringLiteral("[ID]"));
    for (const clsPriceItem &r : rows)
        sel += QLatin1Char('|') + r.ID + kTab + r.Item + kTab + r.PickKbn + kTab + r.Name + kTab + r.Form;
    grid->SetColComboList(IgSel, sel);

    QString kinds = typedKinds ? QStringLiteral("| ") : QStringLiteral(" ");
    Shared<clsPriceItemManager>().GetListSumItem(rows, QStringLiteral("[有効Flg] = 0"));
    for (const clsPriceItem &r : rows)
        kinds += QLatin1Char('|') + r.Item;
    grid->SetColComboList(IgItem, kinds);

    for (int gr : {1, 2}) {
        QList<clsAssist> codes;
        Shared<clsAssistManager>().GetList(codes, QStringLiteral("[分類] = ") + QString::number(gr),
                                           QStringLiteral("[管理No]"));
        QString list = QStringLiteral(" ");
        for (const clsAssist &a : codes)
            list += QStringLiteral("|#") + a.AsstData + QLatin1Char(';') + a.AsstView;
        grid->SetColComboList(gr == 1 ? IgPickStyle : IgGrantRepair, list);
    }
}

bool IsItemRow(const FlexGrid *items, int row)
{
    return row >= 1 && row <= ItemGridRows && row < items->Rows() && !RTrim(items->TextMatrix(row, IgItem)).isEmpty()
        && !RTrim(items->TextMatrix(row, IgPickKbn)).isEmpty();
}

ItemRowTexts ItemRowOf(const FlexGrid *items, int row)
{
    auto text = [&](int c) { return RTrim(items->TextMatrix(row, c)); };
    return {text(IgItem), text(IgPickKbn), text(IgName), text(IgForm), text(IgPickStyle)};
}

QString ItemDescription(const FlexGrid *items, int row)
{
    const QString sep = QStringLiteral(" / ");
    return RTrim(items->TextMatrix(row, IgItem)) + sep + RTrim(items->TextMatrix(row, IgPickKbn)) + sep
        + RTrim(items->TextMatrix(row, IgName)) + sep + RTrim(items->TextMatrix(row, IgForm)) + sep
        + RTrim(items->DisplayText(row, IgPickStyle)) + sep + RTrim(items->DisplayText(row, IgGrantRepair));
}

ItemInfoFolders ItemInfoFolders::Read()
{
    clsProfile profile;
    auto folder = [&](const QString &section) {
        QString path = profile.GetPath(section, QStringLiteral("Path"), QString());
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        return path;
    };
    ItemInfoFolders f;
    f.ImagePath = folder(QStringLiteral("Image"));
    f.ImageType = profile.GetValue(QStringLiteral("Image"), QStringLiteral("Type"), QString());
    f.TextPath = folder(QStringLiteral("Text"));
    f.TextType = profile.GetValue(QStringLiteral("Text"), QStringLiteral("Type"), QString());
    return f;
}
