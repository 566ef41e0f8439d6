/*
 * Builds sample windows from the application's own widgets, fills them with Japanese text and
 * saves pictures of them for people to judge. Each test installs the screen font before it makes
 * its first widget, sets up and sizes the widgets, then hands each window to Save. Save checks
 * only that a picture was written, so apart from the calendar heading, which has its own checks, a
 * wrong look does not fail a test. The windows live on the stack and delete their child widgets
 * through Qt's parent links.
 */
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FolderLists.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/MonthCalendar.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Pictures of each control with Japanese text, for people to look at.
void Save(QWidget *w, const QString &name)
{
    w->show();
    // Showing and resizing queue events; running them here lets the layouts settle before the
    // grab.
    QApplication::processEvents();
    const QString path = ArtifactPath(name);
    EXPECT_TRUE(w->grab().save(path)) << path.toStdString();
    // A missing file has size 0 too, so this also fails when nothing was saved.
    EXPECT_TRUE(QFileInfo(path).size() > 0);
}

TEST(Gallery, InputBoxes)
{
    WidgetKit::InstallScreenFont();
    QWidget w;
    auto *form = new QFormLayout(&w);
    auto *txtName1 = new ImText(&w);
    txtName1->SetText(QStringLiteral("山田　太郎"));
    auto *txtKana1 = new ImText(&w);
    txtKana1->SetText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    auto *idtBirth = new ImDate(&w);
    idtBirth->SetValue(QStringLiteral("1980/05/06"));
    auto *idtEra = new ImDate(&w);
    // 2026/04/01 comes out as 令和 8年4月1日, since 2026 - 2018 = 8. The subtraction suits this era
    // only: 2019 gives 1, and 2018 would give 0.
    idtEra->SetDisplayFormatter([](const QDate &d) {
        return QStringLiteral("令和 %1年%2月%3日").arg(d.year() - 2018).arg(d.month()).arg(d.day());
    });
    idtEra->SetValue(QStringLiteral("2026/04/01"));
    auto *numPrice = new ImNumber(&w);
    numPrice->SetValue(1234567.0);
    auto *numTax = new ImNumber(&w);
    numTax->SetFormat(QStringLiteral("#0.0"));
    numTax->SetValue(10.0);
    auto *memo = new ImTextArea(&w);
    memo->SetText(QStringLiteral("備考：採型は来週の火曜日。\n仮合わせ後に再調整。"));
    memo->setFixedHeight(48);
    auto *prg = new QProgressBar(&w);
    prg->setValue(40);
    auto *buttons = new QWidget(&w);
    auto *bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    for (const QString &t :
         {WidgetKit::CaptionUpdate, WidgetKit::CaptionCancel, WidgetKit::CaptionDelete, WidgetKit::CaptionClose})
        bl->addWidget(new QPushButton(t, buttons));
    form->addRow(QStringLiteral("氏名："), txtName1);
    form->addRow(QStringLiteral("フリガナ："), txtKana1);
    form->addRow(QStringLiteral("生年月日："), idtBirth);
    form->addRow(QStringLiteral("採型日："), idtEra);
    form->addRow(QStringLiteral("請求金額："), numPrice);
    form->addRow(QStringLiteral("消費税率："), numTax);
    form->addRow(QStringLiteral("備考："), memo);
    form->addRow(QStringLiteral("進行状況："), prg);
    // A row added without a label spans both columns, so the four buttons share the form's full
    // width.
    form->addRow(buttons);
    w.resize(420, 320);
    Save(&w, QStringLiteral("widgets_input_boxes.png"));
}

TEST(Gallery, Grid)
{
    WidgetKit::InstallScreenFont();
    FlexGrid g;
    g.SetCols(7);
    g.SetRows(6);
    const QStringList heads = {QString(),
                               QStringLiteral("ID"),
                               QStringLiteral("種目"),
                               QStringLiteral("採型/採寸"),
                               QStringLiteral("名称"),
                               QStringLiteral("数量"),
                               QStringLiteral("価格")};
    // Row 0 holds the headings. The list has seven entries to match SetCols(7), so a new heading
    // needs a new column as well.
    for (int c = 0; c < heads.size(); ++c)
        g.SetTextMatrix(0, c, heads[c]);
    g.SetColHidden(1, true);
    g.SetColWidth(0, 400);
    g.SetColWidth(2, 1400);
    g.SetColWidth(3, 1100);
    g.SetColWidth(4, 2200);
    g.SetColWidth(5, 700);
    g.SetColWidth(6, 1200);
    // The data below puts 1 or 2 in this column; the list pairs these codes with 採型 and 採寸.
    g.SetColComboList(3, QStringLiteral(" |#1;採型|#2;採寸"));
    g.SetColFormat(6, QStringLiteral("#,##0"));
    const char *rows[][5] = {{"下肢装具", "1", "長下肢装具", "1", "152300"},
                             {"義足", "2", "大腿義足　殻構造", "1", "1203000"},
                             {"体幹装具", "1", "軟性コルセット", "2", "38400"}};
    // The offsets skip the heading row and columns 0 and 1, so the fifth text, the price, lands in
    // column 6. Rows 4 and 5 get no data.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            g.SetTextMatrix(r + 1, c + 2, QString::fromUtf8(rows[r][c]));
    for (int r = 1; r < g.Rows(); ++r)
        g.SetCellBackColor(r, 6, QColor(0xE0, 0xE0, 0xE0));
    g.Renumber();
    g.SetHeaderSort(true);
    // The prices tell a sort by number from one by text: descending, 1203000 leads by number, but
    // 38400 would lead by text.
    g.Sort(6, FlexGrid::SortDescending);
    g.Renumber();
    // The arrow is plain heading text that replaces the 価格 set above.
    g.SetTextMatrix(0, 6, QStringLiteral("価格 ▼"));
    g.resize(560, 150);
    Save(&g, QStringLiteral("widgets_grid.png"));
}

TEST(Gallery, TabsCalendarAndFolders)
{
    WidgetKit::InstallScreenFont();
    TabStrip tabs;
    QWidget *page = tabs.AddTab(QStringLiteral("顧客情報"));
    tabs.AddTab(QStringLiteral("種目"));
    tabs.AddTab(QStringLiteral("基本・製作要素"));
    tabs.AddTab(QStringLiteral("完成要素"));
    tabs.SetTabEnabled(3, false);
    auto *pl = new QVBoxLayout(page);
    pl->addWidget(new QLabel(QStringLiteral("タブの中の項目"), page));
    tabs.resize(420, 120);
    Save(&tabs, QStringLiteral("widgets_tabstrip.png"));

    TabStrip kana;
    for (const char *k : {"全", "あ", "か", "さ", "た", "な", "は", "ま", "や", "ら", "わ", "他"})
        kana.AddTab(QString::fromUtf8(k));
    kana.SetTabsOnly(true);
    kana.resize(460, 30);
    Save(&kana, QStringLiteral("widgets_kana_tabs.png"));

    MonthCalendar cal;
    cal.SetValue(QDate(2026, 4, 1));
    cal.resize(280, 200);
    Save(&cal, QStringLiteral("widgets_calendar.png"));
    // The heading reads year first, with 年, and keeps it when the page turns to another year.
    auto *year = cal.findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *month = cal.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    // The buttons are found by Qt's internal object names. If either is missing the test ends
    // here, before the pointers are used, and the folder picture is not made.
    ASSERT_TRUE(year && month);
    EXPECT_EQ(year->text(), QStringLiteral("2026年"));
    // The positions can be compared because Save has already shown the calendar and laid it out.
    EXPECT_LT(year->geometry().x(), month->geometry().x());
    cal.SetValue(QDate(2027, 1, 15));
    // No events run after SetValue, so the heading must change within that call.
    EXPECT_EQ(year->text(), QStringLiteral("2027年"));

    // Declared before w, the folder outlives the lists that show it.
    TempProgramFolder folder;
    QDir(folder.Path()).mkpath(QStringLiteral("価格改定"));
    QDir(folder.Path()).mkpath(QStringLiteral("郵便番号"));
    folder.WriteFile(QStringLiteral("ziplist.mdb"), "x");
    QWidget w;
    auto *lay = new QHBoxLayout(&w);
    auto *left = new QVBoxLayout;
    auto *drv = new DriveList(&w);
    auto *dir = new DirList(&w);
    auto *fil = new FileList(&w);
    // The paths are set after the folders and the file exist, so there is something to list.
    dir->SetPath(folder.Path());
    drv->SetDrive(folder.Path());
    fil->SetPath(folder.Path());
    left->addWidget(drv);
    left->addWidget(dir);
    lay->addLayout(left);
    lay->addWidget(fil);
    w.resize(460, 260);
    Save(&w, QStringLiteral("widgets_folder_lists.png"));
}

} // namespace
