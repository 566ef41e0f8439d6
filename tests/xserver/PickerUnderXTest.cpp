// The folder picker under a real X server with a window manager, driven by real clicks and key
// presses: a click ticks 隠しフォルダも表示 and the hidden folders appear; in the 場所 box Enter
// opens the typed folder and keeps the picker open, and a second Enter is the picker's OK.
#include "support/app/AppFixture.h"
#include "xserver/XInput.h"

#include "platform/widgets/FolderLists.h"
#include "ui/frmSelDirectory.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class PickerUnderXTest : public AppFixture {};

TEST_F(PickerUnderXTest, HiddenFoldersByClickAndATypedPathByEnter)
{
    SKIP_WITHOUT_X();
    QTemporaryDir home;
    const QString samples = QDir::cleanPath(home.filePath(QStringLiteral(".local/lib/kelmora/samples/kakaku")));
    ASSERT_TRUE(QDir().mkpath(samples));
    frmSelDirectory f;
    f.SetPath(home.path());
    f.Load();
    ASSERT_TRUE(XInput::ShowActive(&f));
    auto listed = [&](const QString &name) {
        for (int i = 0; i < f.dirSelect->count(); ++i)
            if (f.dirSelect->item(i)->text().trimmed() == name)
                return true;
        return false;
    };
    EXPECT_FALSE(listed(QStringLiteral(".local")));
    XInput::Click(f.chkHidden);
    ASSERT_TRUE(XInput::WaitFor([&] { return f.chkHidden->isChecked(); }));
    EXPECT_TRUE(listed(QStringLiteral(".local")));

    f.txtPath->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return f.txtPath->hasFocus(); }));
    f.txtPath->setText(samples);
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return f.dirSelect->Path() == samples; })) << "Enter opened the typed folder";
    XInput::Settle();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.txtPath->hasFocus());
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return !f.isVisible(); })) << "the second Enter is the OK";
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.Path(), samples);
}

} // namespace
