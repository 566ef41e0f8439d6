// The template editor's world: the price fixture with a tax rate of 8, the editor opened as
// the template list opens it, templates written straight into the tables, and the moves of a
// user on the editor's grids (editing a cell through its drop-down list or by typing).
#pragma once

#include "support/app/PriceFixture.h"

#include "core/ModalHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "support/TempProgramFolder.h"
#include "support/app/ScreenDriving.h"
#include "templates/TemplateSeed.h"
#include "templates/frmMsEstimate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

class MsEstimateFixture : public PriceFixture {
protected:
    void SetUp() override
    {
        PriceFixture::SetUp();
        SetTaxRate("8");
    }
    void TearDown() override
    {
        frmMsEstimate::SetPrintHandler({});
        PriceFixture::TearDown();
    }

    void SetTaxRate(const QString &rate)
    {
        Conn()->Execute("UPDATE [システム設定] SET [設定値] = '" + rate + "' WHERE [No] = 2");
    }

    std::unique_ptr<frmMsEstimate> Open(int mode, const QString &id = QString(), bool expectLoaded = true)
    {
        auto f = std::make_unique<frmMsEstimate>();
        f->SetEditMode(mode);
        f->SetProductId(id);
        EXPECT_EQ(f->Loaded(), expectLoaded);
        if (expectLoaded)
            f->show();
        return f;
    }
    // Edits a cell as the user does (ScreenDriving::EditCell).
    static bool Edit(FlexGrid *grid, int row, int col, const QString &text)
    {
        return ScreenDriving::EditCell(grid, row, col, text);
    }
    // Chooses an item number in the chooser of a line page.
    static void ChooseItem(frmMsEstimate &f, int page, const QString &itemNo)
    {
        QComboBox *cbo = f.cboSelectItem[page];
        cbo->setCurrentIndex(cbo->findText(itemNo));
        emit cbo->activated(cbo->currentIndex());
    }
    // The texts of columns from..to of a grid row.
    static QStringList RowTexts(const FlexGrid *g, int row, int from, int to)
    {
        return ScreenDriving::RowTexts(g, row, from, to);
    }
    static QStringList Totals(const frmMsEstimate &f)
    {
        return {f.lblSubtotal1->text(),  f.lblSubtotal2->text(),   f.lblTaxTotal->text(),
                f.lblPriceSmall->text(), f.lblPriceMiddle->text(), f.lblPriceBig->text()};
    }

    QList<QStringList> Rows(const QString &sql, const QStringList &cols)
    {
        QList<QStringList> out;
        Recordset rs = Conn()->OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (const QString &c : cols)
                r << rs.Value(c);
            out << r;
        }
        return out;
    }
    int Count(const QString &table)
    {
        return Conn()->OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "]").Value("N").toInt();
    }

    // A stored template written by hand, 製品ID "T1" and 製品コード "T-1": the items ("種目|採型区分|
    // 名称|形式|採型採寸" each, numbered 1, 2, ...), element lines ("item|製作要素|原材料|数量|小人|
    // 中人|大人") and part lines ("item|部品名称|形式|メーカー|コード|数量|価格"); "" is NULL.
    void StoreTemplate(const QStringList &items, const QStringList &mkLines, const QStringList &cpLines = {})
    {
        const QString id = QStringLiteral("T1");
        TemplateSeed::Header(Conn(), id, "T-1", "手書きの見積", QString(), QString(), QString());
        for (int i = 0; i < items.size(); ++i) {
            const QStringList v = items[i].split('|');
            TemplateSeed::Item(Conn(), id, i + 1, v[0], v[1], v[2], v[3], v[4]);
        }
        QHash<QString, int> no;
        for (const QString &l : mkLines) {
            const QStringList v = l.split('|');
            TemplateSeed::Mk(Conn(), id, v[0].toInt(), ++no["m" + v[0]], v[1], v[2], v[3], v[4], v[5], v[6]);
        }
        for (const QString &l : cpLines) {
            const QStringList v = l.split('|');
            TemplateSeed::Cp(Conn(), id, v[0].toInt(), ++no["c" + v[0]], v[1], v[2], v[3], v[4], v[5], v[6]);
        }
    }
};
