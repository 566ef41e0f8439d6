// The price browser's world: the editors' fixture (price tables, a clock that stands still),
// the browser opened and shown, and reading its grids.
#pragma once

#include "pricescreens/PriceEditorFixture.h"

#include "platform/widgets/TabStrip.h"
#include "pricescreens/PriceGrids.h"
#include "pricescreens/frmKakakuList.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>

class PriceBrowserTest : public PriceEditorTest {
protected:
    std::unique_ptr<frmKakakuList> OpenBrowser()
    {
        auto f = std::make_unique<frmKakakuList>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }

    // The texts of one column of the data rows, top to bottom.
    static QStringList GridColumn(const FlexGrid *g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }
    // Every cell of a row, column 0 first.
    static QStringList GridRow(const FlexGrid *g, int row)
    {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c)
            out << g->TextMatrix(row, c);
        return out;
    }
    static QStringList Headers(const FlexGrid *g)
    {
        QStringList out;
        for (int c = 1; c < g->Cols(); ++c)
            out << g->TextMatrix(0, c);
        return out;
    }
    // The user enters the combo, makes its text the given one and leaves it for the grid.
    static void Leave(QComboBox *combo, FlexGrid *grid, const QString &text)
    {
        ScreenDriving::Visit(combo, grid, [&] { combo->setEditText(text); });
    }
    // The user clicks a column header of the grid.
    static void ClickHeader(FlexGrid *g, int col) { emit g->horizontalHeader()->sectionClicked(col - 1); }
};
