// The master list screens' world: a started application whose clock stands still (so rows
// written by one 反映 share a second), a screen opened as the menu opens it and shown as the
// active window, and the moves of a user on its grid: typing into a cell, moving the cursor,
// Space, the input method's key and clicks on the tick cell.
#pragma once

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "masterscreens/frmMasterList.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "support/TempProgramFolder.h"
#include "support/app/AppFixture.h"
#include "support/app/ClockControl.h"
#include "support/app/ScreenDriving.h"
#include "support/app/StoreChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

class MasterListFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        clock.Freeze(ClockStart());
    }

    template <class Screen>
    std::unique_ptr<Screen> Open()
    {
        return Opened(std::make_unique<Screen>());
    }
    // Loads a screen as the menu does and shows it as the active window.
    template <class Screen>
    static std::unique_ptr<Screen> Opened(std::unique_ptr<Screen> f)
    {
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }

    static FlexGrid *GridOf(frmMasterList &f) { return f.findChild<FlexGrid *>(f.Description().gridName); }
    template <class W = QPushButton>
    static W *Named(QWidget &f, const QString &name)
    {
        W *w = f.findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // ▲ (0) or ▼ (1), by the name the screen gives them (by default the description's).
    static QPushButton *UpDown(frmMasterList &f, int index, QString name = QString())
    {
        if (name.isEmpty())
            name = f.Description().upDownName;
        for (QPushButton *b : f.findChildren<QPushButton *>(name))
            if (b->property("Index").toInt() == index)
                return b;
        ADD_FAILURE() << name.toStdString() << " " << index;
        return nullptr;
    }

    // 反映 that writes: it says so.
    void Write(QWidget &f)
    {
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        Named(f, QStringLiteral("cbExec"))->click();
        Msgs().Verify();
    }
    // Types a text into a cell as the user does (ScreenDriving::TypeInCell).
    static bool Type(FlexGrid *g, int row, int col, const QString &text)
    {
        return ScreenDriving::TypeInCell(g, row, col, text);
    }
    static void Go(FlexGrid *g, int row, int col) { g->SetCurrentCell(row, col); }
    static void Space(FlexGrid *g) { QTest::keyClick(g, Qt::Key_Space); }
    // The input method delivers a space while the grid has no editor (key 229).
    static void ImeSpace(FlexGrid *g)
    {
        QInputMethodEvent e;
        e.setCommitString(QStringLiteral("　"));
        QApplication::sendEvent(g, &e);
    }
    static void Click(FlexGrid *g, int row, int col)
    {
        const QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    static bool Ticked(FlexGrid *g, int row, int col) { return g->CellCheckState(row, col) == FlexGrid::CellChecked; }
    static QStringList Column(FlexGrid *g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }

    // Opens the main menu and presses each button (on the menu page given with it), answering
    // the screen it opens modally; gives "objectName:grid rows" of each screen that opened, loaded.
    QStringList OpenedFromMenu(const QList<std::pair<int, QString>> &pageAndButton)
    {
        QStringList shown;
        if (!OpenMainWindow())
            return shown;
        auto *menu = qobject_cast<frmMenu *>(MainWindow());
        if (!menu)
            return shown;
        const auto answer = [&](QDialog *d) {
            auto *f = static_cast<frmMasterList *>(d);
            if (f->Loaded())
                shown << f->objectName() + ":" + QString::number(GridOf(*f)->Rows());
            return int(QDialog::Rejected);
        };
        for (const auto &[page, button] : pageAndButton) {
            Msgs().ExpectModal(QString(), answer);
            if (page >= 0)
                menu->cbSelectMenu[page]->click();
            QPushButton *b = Named(*menu, button);
            EXPECT_TRUE(b && b->isEnabled()) << button.toStdString();
            if (b)
                b->click();
        }
        return shown;
    }

    void Exec(const QString &sql) { Conn()->Execute(sql); }
    QStringList Rows(const QString &sql)
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r << rs.Value(i);
            out << r.join('|');
        }
        return out;
    }
    QString Snapshot(const QString &table) { return TableRowsText(Conn(), table); }

    FrozenClock clock;
};
