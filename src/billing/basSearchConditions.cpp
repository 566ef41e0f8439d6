/*
 * Builds the condition controls of the search screens as free functions, with widgets parented to
 * what the caller passes in. A screen makes a frame first, which hands back its grid, then appends
 * rows of boxes to that grid. The insurance ticks go through a caller-owned array: MakeInsTicks
 * fills it, and only then can LoadInsTicks and SaveInsTicks use it, since both dereference its
 * pointers. Load and save share one settings key, so what one screen saves another reads back.
 */
#include "billing/basSearchConditions.h"

#include "core/SharedInstances.h"
#include "core/basReportUtil.h"
#include "core/clsProfile.h"
#include "pickers/basTableFillers.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "templates/clsMstEstimateManager.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basScreenKit.h"
#include "ui/basEntryRefusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kPaySearch = QStringLiteral("PaySearch");
const QString kPayChkIns = QStringLiteral("PayChkIns");
} // namespace

// The position here is also the tick's Index and its character's place in the saved setting, so
// reordering the entries would apply remembered ticks to other kinds.
const std::array<InsKind, 4> kInsKinds = {{{u"労災", 14}, {u"生保", 10}, {u"交事", 9}, {u"身障", 11}}};

QGroupBox *MakeConditionFrame(QWidget *parent, const QString &name, const QString &caption, QGridLayout *&grid)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    grid = new QGridLayout(g);
    grid->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    grid->setVerticalSpacing(WidgetKit::TwipsToPx(75));
    grid->setColumnStretch(1, 1);
    return g;
}

void AddConditionRow(QGridLayout *grid, const QString &caption, std::initializer_list<QWidget *> controls)
{
    // Rows are appended below what the grid holds, so the order of calls is the order on screen.
    const int row = grid->rowCount();
    QWidget *parent = grid->parentWidget();
    grid->addWidget(MakeCaption(parent, caption), row, 0);
    auto *line = new QHBoxLayout;
    line->setSpacing(WidgetKit::TwipsToPx(60));
    for (QWidget *w : controls)
        line->addWidget(w);
    // The stretch takes up the spare width, keeping the controls together at the left.
    line->addStretch();
    grid->addLayout(line, row, 1);
}

QLabel *MakeTilde(QWidget *parent) { return new QLabel(QStringLiteral("～"), parent); }

clsCodePicker::Source ProductSource()
{
    return {QStringLiteral("製作マスタ"), QStringLiteral("[製品コード]"), QString(), QStringLiteral("[製品コード]"),
            [](const QString &where, const QString &order) {
                return Shared<clsMstEstimateManager>().GetSelectList(where, order);
            }};
}

CodeBoxes MakeCodeBoxes(QWidget *parent, const QString &codeName, int codeChars, const QString &nameName, int nameChars,
                        const QString &buttonName)
{
    CodeBoxes b;
    b.Code = MakeImText(parent, codeName, codeChars, ImeMode::Off);
    b.Code->setFixedWidth(WidgetKit::TwipsToPx(1100));
    // Without a name box b.Name stays null, so callers that pass an empty nameName must not use
    // it.
    if (!nameName.isEmpty())
        b.Name = MakeImText(parent, nameName, nameChars, ImeMode::Hiragana);
    b.Button = MakeButton(parent, buttonName, QStringLiteral("▼"));
    b.Button->setFixedSize(WidgetKit::TwipsToPx(300), b.Code->sizeHint().height());
    return b;
}

QComboBox *MakeCharCombo(QWidget *parent, const QString &name, int maxChars, int widthTwips)
{
    QComboBox *c = MakeTextCombo(parent, name, 0);
    // The length limit and input mode apply only if the combo's line edit is an ImText; otherwise
    // the cast gives null and both are skipped.
    if (auto *edit = qobject_cast<ImText *>(c->lineEdit())) {
        edit->SetMaxLength(maxChars);
        edit->SetImeMode(ImeMode::Hiragana);
    }
    c->setFixedWidth(WidgetKit::TwipsToPx(widthTwips));
    return c;
}

ImDate *MakeDateBox(QWidget *parent, const QString &name, int index)
{
    auto *d = new ImDate(parent);
    d->setObjectName(name);
    if (index >= 0)
        d->setProperty("Index", index);
    d->setFixedWidth(WidgetKit::TwipsToPx(1300));
    return d;
}

void LinkDatePair(ImDate *from, ImDate *to, const QString &caption)
{
    SetEntryCaption(from, CaptionName(caption) + QStringLiteral("（から）"));
    SetEntryCaption(to, CaptionName(caption) + QStringLiteral("（まで）"));
    // Filling only an empty to box makes repeated triggers harmless: once it holds a date, later
    // calls change nothing.
    const auto follow = [from, to] {
        if (!from->IsNull() && to->IsNull())
            to->SetDate(from->Date());
    };
    // A date being typed counts once the box is left: "2026/4/1" on the way to "2026/4/15" is no
    // date of the user's yet.
    QObject::connect(from, &ImDate::Change, to, [from, follow] {
        if (!from->hasFocus())
            follow();
    });
    OnLostFocus(from, follow);
    // Enter leaves the focus in the box, where the Change handler holds back, so it needs its own
    // trigger.
    QObject::connect(from, &QLineEdit::returnPressed, to, follow);
}

void FillStatusList(QComboBox *cboStatus, const QString &where, int32_t defaultNo)
{
    // The list is filled before the default is chosen, because the selection needs its entry to be
    // present.
    SetCboProcKbn(cboStatus, false, false, where, QStringLiteral("[処理区分番号]"));
    SetCboItemData(cboStatus, defaultNo);
}

QWidget *MakeInsTicks(QWidget *parent, InsTicks &chkIns)
{
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("[検索対象外の保険種類]"), box), 0, 0, 1, 2);
    grid->addWidget(MakeCaption(box, QStringLiteral("保険種類：")), 1, 0);
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        chkIns[size_t(i)] = new QCheckBox(QString::fromUtf16(kInsKinds[size_t(i)].Caption), box);
        chkIns[size_t(i)]->setObjectName(QStringLiteral("chkIns"));
        chkIns[size_t(i)]->setProperty("Index", i);
        // Ticked is the starting state, which stands wherever LoadInsTicks finds no usable
        // character.
        chkIns[size_t(i)]->setChecked(true);
        row->addWidget(chkIns[size_t(i)]);
    }
    row->addStretch();
    grid->addLayout(row, 1, 1);
    return box;
}

void LoadInsTicks(const InsTicks &chkIns)
{
    // A missing setting reads as empty and ends the loop at once. A short value such as "01"
    // unticks 労災, ticks 生保 and leaves the other two alone.
    const QString value = GetIniValue(kPaySearch, kPayChkIns, QString());
    for (int i = 0; i < 4; ++i) {
        if (i >= value.size())
            break;
        if (value.at(i) == QLatin1Char('0'))
            chkIns[size_t(i)]->setChecked(false);
        else if (value.at(i) == QLatin1Char('1'))
            chkIns[size_t(i)]->setChecked(true);
    }
}

void SaveInsTicks(const InsTicks &chkIns)
{
    // Always four characters, in the order LoadInsTicks reads them: with only 生保 unticked the
    // value is "1011".
    QString value;
    for (QCheckBox *c : chkIns)
        value += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    clsProfile().SaveValue(kPaySearch, kPayChkIns, value);
}
