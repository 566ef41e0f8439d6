// The template editor's check and save: what the boxes and grids must hold, the product code
// no other template takes, and the template written with its items and lines in one transaction.
#include "templates/frmMsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basConsumptionTax.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "templates/basHeldLines.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmtManager.h"
#include "templates/basLineGrids.h"
#include "templates/basMstContents.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"
#include "ui/clsCtlTracker.h"
#include "ui/clsIME.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace frmMsEstimateSave_detail {

frmMsEstimate::CustomerEstimateCounter &CustomerEstimateHook()
{
    static frmMsEstimate::CustomerEstimateCounter counter;
    return counter;
}

} // namespace frmMsEstimateSave_detail

void frmMsEstimate::SetCustomerEstimateCounter(CustomerEstimateCounter counter)
{
    frmMsEstimateSave_detail::CustomerEstimateHook() = std::move(counter);
}

bool frmMsEstimate::CheckInput()
{
    const QString code = RTrim(txtProductCd->Text());
    const QString name = RTrim(txtProductNm->Text());
    if (IsEmptyText(code)) {
        ShowMsg(101, QStringLiteral("製品コード"));
        txtProductCd->setFocus();
        return false;
    }
    if (IsEmptyText(name)) {
        ShowMsg(101, QStringLiteral("製品名称"));
        txtProductNm->setFocus();
        return false;
    }
    const QString storedCd = StoredProductCode();
    if (code != storedCd) {
        if (Shared<clsMstEstimateManager>().ProductCodeTaken(code, m_editMode == 1 ? m_productId : QString())) {
            ShowMsg(112, QStringLiteral("製品コード"));
            txtProductCd->setFocus();
            return false;
        }
        // The customer estimates that carry the old code keep it; the user decides whether the
        // template's code changes all the same.
        const auto &counter = frmMsEstimateSave_detail::CustomerEstimateHook();
        const qsizetype used =
            counter ? counter(QStringLiteral("[製品コード] = '") + EscapeSql(storedCd) + QStringLiteral("' "),
                              QStringLiteral("[見積ID]"))
                    : 0;
        if (used > 0 &&
            ShowMsg(992, QStringLiteral("変更前の製品コードは顧客見積に登録されています。変更を反映しますか？")) !=
                vbYes)
            return false;
    }
    return true;
}

QString frmMsEstimate::ReadTemplateName() const
{
    if (m_readName.isEmpty())
        return QStringLiteral("製品コード ") + RTrim(txtProductCd->Text()) + QStringLiteral("（") +
               RTrim(txtProductNm->Text()) + QStringLiteral("）");
    return m_readName;
}

QString frmMsEstimate::StoredProductCode() const
{
    clsMstEstimate h;
    if (m_editMode == 1 && Shared<clsMstEstimateManager>().GetData(m_productId, h))
        return h.ProductCd;
    return QString();
}

// Items are the rows with 種目 and 採型区分, numbered 1, 2, 3... in row order; their lines
// follow them. Lines of a row that is no item have nothing to belong to and are left out.
void frmMsEstimate::NumberItemsAndLines(QList<clsMstItem> &items, QList<clsMstMakeElmt> &mks,
                                        QList<clsMstCmpltElmt> &cps)
{
    QHash<QString, QString> itemNo; // row number -> stored item number
    for (int r = 1; r <= ItemRows; ++r) {
        if (!IsItemRow(r))
            continue;
        clsMstItem it;
        it.ProductItemNo = QString::number(items.size() + 1);
        it.Item = RTrim(flxItem->TextMatrix(r, IcItem));
        it.PickKbn = RTrim(flxItem->TextMatrix(r, IcPickKbn));
        it.Name = RTrim(flxItem->TextMatrix(r, IcName));
        it.Form = RTrim(flxItem->TextMatrix(r, IcForm));
        it.PickStyle = RTrim(flxItem->TextMatrix(r, IcPickStyle));
        it.GrantRepair = RTrim(flxItem->TextMatrix(r, IcGrantRepair));
        itemNo.insert(QString::number(r), it.ProductItemNo);
        items.append(it);
    }
    auto renumber = [&](auto &lines) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString row = QString::number(static_cast<int>(Val(lines[i].ProductItemNo)));
            if (!itemNo.contains(row))
                lines.removeAt(i);
            else
                lines[i].ProductItemNo = itemNo.value(row);
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto &a, const auto &b) { return Val(a.ProductItemNo) < Val(b.ProductItemNo); });
        NumberLinesWithinItems(lines, &std::remove_reference_t<decltype(lines.front())>::ProductItemNo);
    };
    renumber(mks);
    renumber(cps);
}

bool frmMsEstimate::TemplateLinesReadWhole(QList<clsMstMakeElmt> &mks, QList<clsMstCmpltElmt> &cps)
{
    GetAllMkElms(mks);
    GetAllCpElms(cps);
    // A refusal puts the clerk on the cell it names (the lines' item numbers are still the rows).
    const auto bring = [this](int page) {
        return [this, page](const QString &itemNo, int row, int col) {
            BringToLine(page, static_cast<int>(Val(itemNo)), row, col);
        };
    };
    const auto bringToItem = [this](int row, int col) {
        if (tabMstEst->Tab() != PageItem)
            tabMstEst->SetTab(PageItem);
        PutOnCell(flxItem, row, col);
    };
    return ItemTextsReadWhole(flxItem, &m_itemsAsRead, bringToItem) &&
           LinesReadWhole(mks, Page(PageMkElm), &clsMstMakeElmt::ProductItemNo, &clsMstMakeElmt::MakeElmt,
                          &clsMstMakeElmt::Suryo, MakeElmtTextCols<clsMstMakeElmt>(McMakeElmt, McMaterials),
                          static_cast<QString clsMstMakeElmt::*>(nullptr), &m_mkElmsAsRead, bring(PageMkElm)) &&
           LinesReadWhole(cps, Page(PageCpElm), &clsMstCmpltElmt::ProductItemNo, &clsMstCmpltElmt::PartsNm,
                          &clsMstCmpltElmt::Suryo, PartTextCols<clsMstCmpltElmt>(), &clsMstCmpltElmt::Price,
                          &m_cpElmsAsRead, bring(PageCpElm));
}

bool frmMsEstimate::SaveMstEstimate(QString &savedCd)
{
    // A save would store the items shown in place of all stored ones: nothing is stored.
    if (m_itemsBeyondGrid.RefusesSave())
        return false;
    QList<clsMstMakeElmt> mks;
    QList<clsMstCmpltElmt> cps;
    if (!TemplateLinesReadWhole(mks, cps))
        return false;

    QList<clsMstItem> items;
    NumberItemsAndLines(items, mks, cps);

    if (mks.isEmpty() && cps.isEmpty()) {
        ShowMsg(124, QStringLiteral("見積明細(基本・製作要素／完成要素)"));
        return false;
    }
    if (!CalcTotal())
        return false;

    clsMstEstimate h;
    h.ProductId = m_editMode == 1 ? m_productId : QString();
    h.ProductCd = RTrim(txtProductCd->Text());
    h.ProductNm = RTrim(txtProductNm->Text());
    h.Memo = RTrim(txtMemo->Text());
    h.PriceSedYear = lblPriceBase->text();
    h.PriceSmall = CStr(m_sumSmall);
    h.PriceMiddle = CStr(m_sumMiddle);
    h.PriceBig = CStr(m_sumBig);
    h.UpdUserNo = CStr(gEditorNo);

    Connection *conn = gDbManager->Connection();
    conn->BeginTrans();
    try {
        // Over the template shown, nothing is stored when its rows changed since they were read.
        if (m_editMode == 1)
            m_read.Verify(conn, ReadTemplateName());
        // The code was free when the input was checked, before the transaction; another
        // workstation may have taken it since.
        if (!Shared<clsMstEstimateManager>().SaveWhole(h, items, mks, cps)) {
            DataAccess::RollbackQuietly(conn);
            ShowMsg(112, QStringLiteral("製品コード"));
            txtProductCd->setFocus();
            return false;
        }
        conn->CommitTrans();
        m_productId = h.ProductId;
        savedCd = h.ProductCd;
        return true;
    } catch (...) {
        DataAccess::RollbackQuietly(conn);
        ShowError();
        return false;
    }
}
