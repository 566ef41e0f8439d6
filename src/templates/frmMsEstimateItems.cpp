// The item page of the template editor: the item grid flxItem with its cascading lists over
// the item price table, the product name composed from the items, and what becomes of the
// element and part lines when item rows are emptied, moved, inserted or deleted.
#include "templates/frmMsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "prices/clsPriceItemManager.h"
#include "templates/basGridCascade.h"
#include "templates/basItemGrid.h"
#include "ui/basControlUtil.h"
#include "ui/clsIME.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QStringDecoder>

namespace {

// The item kinds whose 採型/採寸 the user chooses (1 採型 or 2 採寸); every other kind carries 0.
bool ChoosesPickStyle(const QString &kind)
{
    static const QStringList kinds = {QStringLiteral("下肢装具"), QStringLiteral("靴型装具"), QStringLiteral("体幹装具"),
                                      QStringLiteral("上肢装具"), QStringLiteral("座位保持装置")};
    return kinds.contains(kind);
}

QString Quoted(const QString &text) { return QLatin1Char('\'') + EscapeSql(text) + QLatin1Char('\''); }

// The numeric value of a cell text, written as a number ("12abc" gives "12").
QString NumberText(const QString &text) { return CStr(Val(text)); }

} // namespace

void frmMsEstimate::SetItemLists() { SetupItemGridLists(flxItem, false); }

void frmMsEstimate::ShowItems(const QList<clsMstItem> &items)
{
    flxItem->SetRedraw(false);
    flxItem->ClearData();
    for (int i = 0; i < items.size() && i < ItemRows; ++i) {
        const clsMstItem &it = items.at(i);
        const int r = i + 1;
        flxItem->SetTextMatrix(r, IcItem, it.Item);
        flxItem->SetTextMatrix(r, IcPickKbn, it.PickKbn);
        flxItem->SetTextMatrix(r, IcName, it.Name);
        flxItem->SetTextMatrix(r, IcForm, it.Form);
        flxItem->SetTextMatrix(r, IcPickStyle, it.PickStyle);
        flxItem->SetTextMatrix(r, IcGrantRepair, it.GrantRepair);
    }
    flxItem->SetRow(1);
    flxItem->SetRedraw(true);
}

void frmMsEstimate::flxItem_RowColChange(int row, int col)
{
    ShowItemInfo(row >= 1 && col >= 0);
}

void frmMsEstimate::ShowItemInfo(bool show)
{
    try {
        imgItem->clear();
        imtHosoku->SetText(QString());
        if (!show)
            return;
        const int row = flxItem->Row();
        if (row < 1)
            return;
        const QString kind = flxItem->TextMatrix(row, IcItem);
        if (kind.isEmpty())
            return;
        const QString imageFile = m_folders.ImagePath + kind + QLatin1Char('.') + m_folders.ImageType;
        if (!QFileInfo(imageFile).isFile())
            return;
        QPixmap pm(imageFile);
        if (!pm.isNull())
            imgItem->setPixmap(pm.scaled(imgItem->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        const QString textFile = m_folders.TextPath + kind + QLatin1Char('.') + m_folders.TextType;
        QFile f(textFile);
        if (!f.exists() || !f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = FromCp932(bytes);
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        QString shown;
        for (const QString &line : std::as_const(lines)) {
            QString l = line;
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            shown += l + QStringLiteral("\r\n");
        }
        imtHosoku->SetText(shown);
    } catch (...) {
        // A picture or text that cannot be read stays empty.
    }
}

// The product name composed from the item rows: prostheses by structure, name and type,
// orthoses and seating devices by name and 採型/採寸, other kinds by name, type and kind.
void frmMsEstimate::ComposeProductName()
{
    auto taken = [](const QString &v) {
        return !v.isEmpty() && StrConvNarrow(v.left(1)) != QStringLiteral("*");
    };
    QStringList entries;
    for (int r = 1; r <= ItemRows; ++r) {
        const QString kind = RTrim(flxItem->TextMatrix(r, IcItem));
        if (kind.isEmpty() || StrConvNarrow(kind) == QStringLiteral("*"))
            continue;
        const QString name = RTrim(flxItem->TextMatrix(r, IcName));
        const QString form = RTrim(flxItem->TextMatrix(r, IcForm));
        const QString style = RTrim(flxItem->DisplayText(r, IcPickStyle));
        QString entry;
        bool prosthesis = false, orthosis = false;
        if (kind.startsWith(QStringLiteral("殻"))) {
            entry += QStringLiteral("殻構造");
            prosthesis = true;
        } else if (kind.startsWith(QStringLiteral("骨"))) {
            entry += QStringLiteral("骨格構造");
            prosthesis = true;
        }
        if (kind == QStringLiteral("下肢装具") || kind == QStringLiteral("上肢装具") || kind == QStringLiteral("体幹装具")) {
            if (taken(name))
                entry += name;
            orthosis = true;
        } else if (kind == QStringLiteral("靴型装具")) {
            if (taken(name))
                entry += name;
            entry += QStringLiteral("靴型装具");
            orthosis = true;
        } else if (kind == QStringLiteral("座位保持装置")) {
            if (taken(name))
                entry += name;
            entry += kind;
            orthosis = true;
        }
        if (prosthesis) {
            if (taken(name))
                entry += name;
            if (taken(form))
                entry += form;
        }
        if (!prosthesis && !orthosis) {
            if (taken(name))
                entry += name;
            if (taken(form))
                entry += form;
            if (taken(kind))
                entry += kind;
        }
        if (orthosis && taken(style))
            entry += style;
        entries << entry;
    }
    // The box holds at most what the column 製品名称 stores (50 characters): a longer name is
    // cut here, where the user sees it, and is saved as shown.
    txtProductNm->SetText(entries.join(QStringLiteral("および")));
}

// ---------------------------------------------------------------------------------------
// Editing the item grid
// ---------------------------------------------------------------------------------------

QString frmMsEstimate::ItemListOf(const QList<clsPriceItem> &rows, QString clsPriceItem::*field) const
{
    QString list = QStringLiteral(" ");
    for (const clsPriceItem &r : rows)
        list += QLatin1Char('|') + r.*field;
    return list;
}

void frmMsEstimate::flxItem_BeforeEdit(int row, int col, bool *cancel)
{
    const QString item = RTrim(flxItem->TextMatrix(row, IcItem));
    const QString pickKbn = RTrim(flxItem->TextMatrix(row, IcPickKbn));
    const QString name = RTrim(flxItem->TextMatrix(row, IcName));
    QList<clsPriceItem> rows;
    auto &store = Shared<clsPriceItemManager>();
    switch (col) {
    case IcSel:
        flxItem->SetEditMaxLength(5);
        break;
    case IcItem:
    case IcPickStyle:
    case IcGrantRepair:
        break; // the column list
    case IcPickKbn:
        if (!item.isEmpty())
            store.GetListSumPickPtnKbn(rows, item);
        flxItem->SetComboList(ItemListOf(rows, &clsPriceItem::PickKbn));
        break;
    case IcName:
        if (!item.isEmpty() && !pickKbn.isEmpty())
            store.GetListSumName(rows, item, pickKbn);
        flxItem->SetComboList(ItemListOf(rows, &clsPriceItem::Name));
        break;
    case IcForm:
        if (!item.isEmpty() && !pickKbn.isEmpty() && !name.isEmpty())
            store.GetListSumForm(rows, item, pickKbn, name);
        flxItem->SetComboList(ItemListOf(rows, &clsPriceItem::Form));
        break;
    default:
        *cancel = true;
        break;
    }
}

void frmMsEstimate::CheckItemSel(int row, const QString &conditions)
{
    CheckGridPick<clsPriceItem>(flxItem, row, IcSel, Shared<clsPriceItemManager>(), QStringLiteral("[Id] = "),
                                conditions + QStringLiteral(" AND [有効Flg] = 0"));
}

void frmMsEstimate::flxItem_AfterEdit(int r, int c)
{
    const QString v = RTrim(flxItem->TextMatrix(r, c));
    const bool same = v == m_editStartText;
    auto text = [&](int col) { return RTrim(flxItem->TextMatrix(r, col)); };
    const QString and_ = QStringLiteral(" AND ");
    switch (c) {
    case IcSel:
        if (!same) {
            if (!v.isEmpty()) {
                QList<clsPriceItem> rows;
                Shared<clsPriceItemManager>().GetList(
                    rows, QStringLiteral(" [Id] = ") + NumberText(v) + QStringLiteral(" AND [有効Flg] = 0 "),
                    QStringLiteral("[ID]"));
                if (rows.size() == 1) {
                    flxItem->SetTextMatrix(r, IcItem, rows[0].Item);
                    flxItem->SetTextMatrix(r, IcPickKbn, rows[0].PickKbn);
                    flxItem->SetTextMatrix(r, IcName, rows[0].Name);
                    flxItem->SetTextMatrix(r, IcForm, rows[0].Form);
                } else {
                    ClearGridCells(flxItem, r, IcItem, r, IcForm);
                }
                SetItemPickStyle(r);
            } else {
                ClearGridCells(flxItem, r, IcSel, r, IcGrantRepair);
            }
        }
        ShowItemInfo(true);
        break;
    case IcItem:
        if (!same) {
            if (!v.isEmpty()) {
                CheckItemSel(r, and_ + QStringLiteral("[種目] = ") + Quoted(v));
                SetItemPickKbn(r);
                SetItemPickStyle(r);
            } else {
                ClearGridCells(flxItem, r, IcItem, r, IcGrantRepair);
            }
        }
        ShowItemInfo(true);
        break;
    case IcPickKbn:
        if (!same) {
            if (!v.isEmpty()) {
                CheckItemSel(r, and_ + QStringLiteral("[種目] = ") + Quoted(text(IcItem)) + and_
                                    + QStringLiteral("[採型区分] = ") + Quoted(v));
                SetItemName(r);
            } else {
                ClearGridCells(flxItem, r, IcName, r, IcForm);
            }
        }
        break;
    case IcName:
        if (!same) {
            if (!v.isEmpty()) {
                CheckItemSel(r, and_ + QStringLiteral("[種目] = ") + Quoted(text(IcItem)) + and_
                                    + QStringLiteral("[採型区分] = ") + Quoted(text(IcPickKbn)) + and_
                                    + QStringLiteral("[名称] = ") + Quoted(v));
                SetItemForm(r);
            } else {
                ClearGridCells(flxItem, r, IcForm, r, IcForm);
            }
        }
        break;
    case IcForm:
        if (!same && !v.isEmpty())
            CheckItemSel(r, and_ + QStringLiteral("[種目] = ") + Quoted(text(IcItem)) + and_
                                + QStringLiteral("[採型区分] = ") + Quoted(text(IcPickKbn)) + and_
                                + QStringLiteral("[名称] = ") + Quoted(text(IcName)) + and_
                                + QStringLiteral("[形式] = ") + Quoted(v));
        break;
    default:
        break;
    }
    // Every edit names the product anew, even one that changed nothing.
    ComposeProductName();
}

// The cascade: a value the price table leaves no choice for is filled in, and a value that no
// longer fits what stands to its left is cleared with everything to its right.
void frmMsEstimate::SetItemPickKbn(int row)
{
    QList<clsPriceItem> rows;
    Shared<clsPriceItemManager>().GetListSumPickPtnKbn(rows, RTrim(flxItem->TextMatrix(row, IcItem)));
    if (SettleGridColumn(flxItem, row, IcPickKbn, IcForm, rows, &clsPriceItem::PickKbn))
        SetItemName(row);
}

void frmMsEstimate::SetItemName(int row)
{
    QList<clsPriceItem> rows;
    Shared<clsPriceItemManager>().GetListSumName(rows, RTrim(flxItem->TextMatrix(row, IcItem)),
                                                 RTrim(flxItem->TextMatrix(row, IcPickKbn)));
    if (SettleGridColumn(flxItem, row, IcName, IcForm, rows, &clsPriceItem::Name))
        SetItemForm(row);
}

void frmMsEstimate::SetItemForm(int row)
{
    QList<clsPriceItem> rows;
    Shared<clsPriceItemManager>().GetListSumForm(rows, RTrim(flxItem->TextMatrix(row, IcItem)),
                                                 RTrim(flxItem->TextMatrix(row, IcPickKbn)),
                                                 RTrim(flxItem->TextMatrix(row, IcName)));
    SettleGridColumn(flxItem, row, IcForm, IcForm, rows, &clsPriceItem::Form);
}

void frmMsEstimate::SetItemPickStyle(int row)
{
    const QString kind = RTrim(flxItem->TextMatrix(row, IcItem));
    if (kind.isEmpty())
        return;
    if (ChoosesPickStyle(kind)) {
        const QString style = RTrim(flxItem->TextMatrix(row, IcPickStyle));
        if (style != QStringLiteral("1") && style != QStringLiteral("2"))
            flxItem->SetTextMatrix(row, IcPickStyle, QString());
    } else {
        flxItem->SetTextMatrix(row, IcPickStyle, QStringLiteral("0"));
    }
}

// Leaving the item grid: the stored lines of rows that are no items (any more) go.
void frmMsEstimate::DropOrphanLines()
{
    RemapItemLines([this](int n) { return IsItemRow(n) ? n : 0; });
}

void frmMsEstimate::RemapItemLines(const std::function<int(int)> &map)
{
    // Lines still shown on a line page that is not current join their store first, so that
    // they move too. (The lines on view on the current page are not in a store: a line page is
    // current only while the item grid is hidden, and its lines are not touched then.)
    const int current = tabMstEst->Tab();
    for (int p : {PageMkElm, PageCpElm})
        if (p != current)
            ParkLinePage(p);
    auto remap = [&](auto &lines) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const int to = map(static_cast<int>(Val(lines[i].ProductItemNo)));
            if (to <= 0)
                lines.removeAt(i);
            else
                lines[i].ProductItemNo = QString::number(to);
        }
    };
    remap(m_mkElms);
    remap(m_cpElms);
    // The line pages come back to the item they showed, wherever it went.
    for (int p : {PageMkElm, PageCpElm}) {
        if (p == current)
            continue;
        QComboBox *cbo = cboSelectItem[p];
        const int shown = static_cast<int>(Val(cbo->currentText()));
        const int to = shown > 0 ? map(shown) : 0;
        if (to != shown) {
            cbo->clear();
            if (to > 0)
                cbo->addItem(QString::number(to));
        }
    }
    CalcTotal();
}
