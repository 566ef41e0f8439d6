// The estimate list over the shared list fixture: opening it in a mode, its grids as columns,
// header clicks as the user makes them, and typing into a box and leaving it.
#pragma once

#include "support/app/ListFixture.h"
#include "support/app/ScreenDriving.h"
#include "support/TempProgramFolder.h"

#include "billing/frmCsEstimateList.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <memory>

class EstListFixture : public ListFixture {
protected:
    // The screen loaded in the mode (1 management, 0 selection) and shown as the active window.
    template <class Screen = frmCsEstimateList>
    std::unique_ptr<Screen> Open(int openMode = 1)
    {
        auto f = std::make_unique<Screen>();
        f->SetOpenMode(openMode);
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    static QStringList Col(FlexGrid *g, int col) { return ScreenDriving::GridColumn(g, col); }
    // The 見積ID of the estimate list's rows as numbers ("1", "24").
    static QStringList ListedEstNos(frmCsEstimateList &f)
    {
        QStringList out;
        for (const QString &id : Col(f.flxEstList, frmCsEstimateList::EcEstId))
            out << QString::number(id.toLongLong());
        return out;
    }
    // Types a text into a box (a text box or an editable combo) and leaves it for next.
    static void Type(QWidget *box, QWidget *next, const QString &text)
    {
        QWidget *focus = box;
        if (auto *c = qobject_cast<QComboBox *>(box))
            focus = c->lineEdit();
        ScreenDriving::Visit(focus, next, [&] {
            if (auto *t = qobject_cast<ImText *>(box))
                t->SetText(text);
            else if (auto *d = qobject_cast<ImDate *>(box))
                d->setText(text);
            else
                static_cast<QComboBox *>(box)->setEditText(text);
        });
    }
};
