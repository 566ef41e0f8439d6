// Every number box of the program takes the X selection by the middle button as it takes a paste,
// under a real X server with a window manager: the walk of every number entry (NumberEntryWalk)
// puts each odd entry in by a real middle click, and each box reads it whole or refuses it whole
// with message 101 naming the box, the old value kept ("1e3" is never 13, "15円" never 15). The
// grids' cells take nothing by the middle button: their editors block it.
#include "support/app/NumberEntryWalk.h"
#include "xserver/XInput.h"

#include <QClipboard>

namespace {

class NumbersUnderXTest : public NumberEntryWalk {
protected:
    QList<Way> Ways() const override { return {Way::Selection}; }
    bool IntoCells(Way) const override { return false; }
    // Over all the box holds, as the clerk first deletes it: the middle button puts the selection
    // in where it is clicked, at the box's end.
    void Put(QLineEdit *edit, const QString &text, Way) override
    {
        edit->selectAll();
        edit->del();
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        XInput::Click(edit, QPoint(edit->width() - 4, edit->height() / 2), 2);
    }
};

TEST_F(NumbersUnderXTest, EveryNumberBoxReadsTheSelectionWholeOrRefusesIt)
{
    SKIP_WITHOUT_X();
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    WalkTheMenu();
    for (const char *box : {"frmSystem txtTmpSetPlnDate", "frmSystem numTax", "frmKakakuKI txApply",
                            "frmKakakuKI numNewKakaku1", "frmCsEstimate cboDiscount1"})
        EXPECT_TRUE(m_boxes.contains(QString::fromUtf8(box))) << box;
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.size() << " entries not read whole:\n"
                                    << m_faults.join(u'\n').toStdString();
}

} // namespace
