// The X selection put into a text box of the customer editor by a real middle click (or by its
// keys, Ctrl+Shift+Insert), under a real X server with a window manager: a text longer than the box
// takes is refused whole, naming the box and its limit, as a paste is; the box keeps its text and
// the X selection stays the clerk's. A text that fits goes in beside what the box holds.
#include "xserver/ChartKeysFixture.h"

#include "customers/frmCustomer.h"
#include "platform/widgets/ImText.h"

#include <QClipboard>
#include <QComboBox>

namespace {

class TextBoxesUnderXTest : public ChartKeysFixture {};

TEST_F(TextBoxesUnderXTest, TheMiddleButtonPutsATextInWholeOrNotAtAll)
{
    SKIP_WITHOUT_X();
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    auto f = XInput::NewScreenShown<frmCustomer>();
    ASSERT_NE(f, nullptr);
    const struct {
        QLineEdit *box;
        QString held, put, said, taken;
    } cases[] = {
        {f->txtName1, QStringLiteral("北村"), QString(29, QChar(u'寿')),
         QStringLiteral("「氏名」に30文字以内の文字列を入力して下さい。"), QStringLiteral("誠")},
        {f->cboCity->lineEdit(), QStringLiteral("札幌市"), QStringLiteral("中央区東"),
         QStringLiteral("「市区町村」に全角6文字（半角12文字）以内の文字列を入力して下さい。"), QStringLiteral("中央")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->setText(c.held);
        Msgs().ExpectMsg(101, c.said);
        EXPECT_EQ(XInput::PutSelection(c.box, c.put), QString());
        XInput::WaitFor([&] { return Msgs().AllMet(); });
        Msgs().Verify();
        EXPECT_EQ(c.box->text(), c.held);
        EXPECT_EQ(XInput::PutSelection(c.box, c.taken), QString());
        XInput::WaitFor([&] { return c.box->text() != c.held; });
        EXPECT_EQ(c.box->text(), c.held + c.taken);
        // The X selection by its keys (Ctrl+Shift+Insert) the same.
        c.box->setText(c.held);
        c.box->end(false);
        QApplication::clipboard()->setText(c.put, QClipboard::Selection);
        Msgs().ExpectMsg(101, c.said);
        XInput::Key(XInput::Insert, {XInput::ControlL, XInput::ShiftL});
        XInput::WaitFor([&] { return Msgs().AllMet(); });
        Msgs().Verify();
        EXPECT_EQ(c.box->text(), c.held);
    }
}

} // namespace
