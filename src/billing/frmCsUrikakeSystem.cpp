/*
 * Asks for the conditions of the receivables ledger and opens the ledger on them. The constructor
 * builds four date kinds, each with a from/to pair, and two option frames for ledger and balance;
 * Load then restores the window position and clears the controls. An option's index is its meaning
 * throughout: the search button reads the chosen indexes and passes them as mode numbers to a
 * frmCsUrikakeList, which runs the query itself. Reordering captions therefore changes what is
 * searched.
 */
#include "billing/frmCsUrikakeSystem.h"

#include "billing/basListSearch.h"
#include "billing/basSearchConditions.h"
#include "billing/frmCsUrikakeList.h"
#include "core/basMain.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The index of the selected option of a group (0 when none is).
template <size_t N>
int16_t Selected(const std::array<QRadioButton *, N> &group)
{
    // The arrays are filled in caption order, so the index found is also the mode number handed to
    // the list.
    for (size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return int16_t(i);
    // Nothing ticked gives the same answer as the first option, so a caller cannot tell the two
    // apart.
    return 0;
}

// A frame of options stacked top to bottom, the one of index selected ticked.
template <size_t N>
QGroupBox *OptionFrame(QWidget *parent, const QString &caption, const QString &name, const QStringList &texts,
                       int selected, std::array<QRadioButton *, N> &group)
{
    auto *frame = new QGroupBox(caption, parent);
    auto *column = new QVBoxLayout(frame);
    auto *exclusive = new QButtonGroup(frame);
    // The texts need at least N entries and selected must lie between 0 and N - 1, as neither is
    // checked here.
    for (size_t i = 0; i < N; ++i) {
        group[i] = MakeIndexed(new QRadioButton(texts.at(qsizetype(i)), frame), name, int(i));
        exclusive->addButton(group[i]);
        column->addWidget(group[i]);
    }
    column->addStretch();
    group[size_t(selected)]->setChecked(true);
    return frame;
}

} // namespace

frmCsUrikakeSystem::frmCsUrikakeSystem(QWidget *parent) : QueryUnloadDialog(parent)
{
    InitScreen(this, QStringLiteral("frmCsUrikakeSystem"), QStringLiteral("売掛台帳検索"));
    auto *top = new QVBoxLayout(this);
    lblTitle = MakeTitleLabel(this, QStringLiteral("売掛台帳検索"));
    top->addWidget(lblTitle);

    // The date kinds, each on the line of its own date pair.
    auto *days = new QGroupBox(QStringLiteral("検索条件"), this);
    days->setObjectName(QStringLiteral("fraSearchDay"));
    auto *grid = new QGridLayout(days);
    auto *kinds = new QButtonGroup(days);
    const QStringList captions{QStringLiteral("入金日："), QStringLiteral("納品日："), QStringLiteral("請求日："),
                               QStringLiteral("受付日：")};
    for (int i = 0; i < 4; ++i) {
        // The index i ties a row together: it picks the caption, the button and both date boxes,
        // and later becomes the search mode. Object names of the boxes count from 1, so 納品日 is
        // index 1 but owns idtDateFrom2 and idtDateTo2.
        optSearchDay[size_t(i)] =
            MakeIndexed(new QRadioButton(captions.at(i), days), QStringLiteral("optSearchDay"), i);
        kinds->addButton(optSearchDay[size_t(i)]);
        const QString n = QString::number(i + 1);
        idtDateFrom[size_t(i)] = MakeDateBox(days, QStringLiteral("idtDateFrom") + n);
        idtDateTo[size_t(i)] = MakeDateBox(days, QStringLiteral("idtDateTo") + n);
        grid->addWidget(optSearchDay[size_t(i)], i, 0);
        grid->addWidget(idtDateFrom[size_t(i)], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("～"), days), i, 2);
        grid->addWidget(idtDateTo[size_t(i)], i, 3);
        LinkDatePair(idtDateFrom[size_t(i)], idtDateTo[size_t(i)], captions.at(i));
        // Entering a date chooses its date kind.
        for (ImDate *box : {idtDateFrom[size_t(i)], idtDateTo[size_t(i)]})
            connect(box, &ImValueBox::Change, this, [this, i] {
                // Load sets m_clearing while it empties the controls, so a Change raised by that
                // clearing does not move the date kind. The lambda copies i because it runs long
                // after the loop has ended.
                if (!m_clearing)
                    optSearchDay[size_t(i)]->setChecked(true);
            });
    }
    grid->setColumnStretch(4, 1);
    optSearchDay[0]->setChecked(true);

    auto *options = new QHBoxLayout;
    options->addWidget(days, 1);
    // The 1 presets Ⅰ, the second caption; index 0, 全部, is the choice that does not narrow the
    // search.
    options->addWidget(OptionFrame(this, QStringLiteral("台帳"), QStringLiteral("optLedger"),
                                   {QStringLiteral("全部"), QStringLiteral("Ⅰ"), QStringLiteral("Ⅱ")}, 1, optLedger));
    options->addWidget(OptionFrame(this, QStringLiteral("残高"), QStringLiteral("optBalance"),
                                   {QStringLiteral("全部"), QStringLiteral(" あり"), QStringLiteral(" なし")}, 1,
                                   optBalance));
    top->addLayout(options);

    cmdSearch = MakeButton(this, QStringLiteral("cmdSearch"), QStringLiteral("検索(&S)"));
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    top->addLayout(MakeButtonRow({cmdSearch, cmdClose}));

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmCsUrikakeSystem::~frmCsUrikakeSystem() = default;

void frmCsUrikakeSystem::Load()
{
    // Stays false until every step below has succeeded, so an error that is caught and reported
    // leaves the screen marked as not loaded.
    m_loaded = false;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        m_clearing = true;
        ClearControls(this);
        m_clearing = false;
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
}

void frmCsUrikakeSystem::Form_Unload() { SaveFormPos(this); }

void frmCsUrikakeSystem::cmdSearch_Click()
{
    // The dates are read whole first: one that does not read is refused naming its box.
    if (!TakeEntriesForSave(this))
        return;
    // Only the chosen kind's own pair counts.
    const int16_t kind = Selected(optSearchDay);
    // With 請求日 chosen, kind is 2 and the third pair is read; dates left in the other rows have no
    // effect.
    const QString from = idtDateFrom[size_t(kind)]->Value();
    const QString to = idtDateTo[size_t(kind)]->Value();
    const int16_t ledger = Selected(optLedger);
    const int16_t balance = Selected(optBalance);
    // The ledger fills its grid as the search reads the rows.
    frmCsUrikakeList list(this);
    // All five values must be set before ReadList runs, since it builds its query from them; the
    // list's file export uses them again. Kind 0, 入金日, makes ReadList call GetUriKakeData2, the
    // other kinds GetUriKakeData.
    list.SetDateFrom(from);
    list.SetDateTo(to);
    list.SetSearchDataMode(kind);
    list.SetLedgerMode(ledger);
    list.SetBalanceMode(balance);
    RunListSearch([&](clsReportManager &builder, Recordset &) { return list.ReadList(builder); },
                  [&](Recordset &) { ShowListScreen(list); },
                  [&] {
                      // The ledger and balance choices are preset (台帳 Ⅰ, 残高 あり): named when they narrow.
                      QStringList out;
                      if (ledger != 0)
                          out << QStringLiteral("台帳：") + optLedger[size_t(ledger)]->text().trimmed();
                      // The balance captions begin with a space, which trimmed() drops: index 1
                      // gives "残高：あり".
                      if (balance != 0)
                          out << QStringLiteral("残高：") + optBalance[size_t(balance)]->text().trimmed();
                      return out;
                  });
}
