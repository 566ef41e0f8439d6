#include "pricescreens/frmKakakuUpdate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseTaskMark.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FractionBar.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "prices/basKakakuSelect.h"
#include "prices/clsKDBManager.h"
#include "prices/clsKakakuImport.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"
#include "templates/basMstPriceUpdate.h"
#include "ui/DataSourceChooser.h"
#include "ui/basControlUtil.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"
#include "ui/basEntryRefusal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString kMdb = QStringLiteral(".mdb");

// The progress rows: caption and the names of the bar and of the count labels.
struct ProgressRow {
    const char16_t *caption;
    const char *bar;
    const char *counts;
};
const ProgressRow kRows[frmKakakuUpdate::RowCount] = {
    {u"種目：", "prgItem", "lblItemCnt"},
    {u"基本価格：", "prgBase", "lblBaseCnt"},
    {u"加算価格：", "prgAdd", "lblAddCnt"},
    {u"製作要素：", "prgElmt", "lblElmtCnt"},
    {u"完成部品：", "prgParts", "lblPartsCnt"},
    {u"選択ﾘｽﾄ：", "prgBsElm", "lblBsElmCnt"},
    {u"ﾏｽﾀ見積：", "prgKakakuUp", "lblKakakuUpCnt"},
};

QLabel *IndexedLabel(QWidget *parent, const QString &name, int index, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setProperty("Index", index);
    return l;
}

} // namespace

frmKakakuUpdate::frmKakakuUpdate(QWidget *parent) : EntryTakingDialog(parent)
{
    InitScreen(this, QStringLiteral("frmKakakuUpdate"), QStringLiteral("価格改訂"));
    Label_top = MakeTitleLabel(this, QStringLiteral("価　格　デ　ー　タ　改　訂"));
    Label_top->setObjectName(QStringLiteral("Label_top"));
    Label_top->setProperty("Index", 6);

    // Where the new prices come from.
    cboChgKakaku = new QComboBox(this);
    cboChgKakaku->setObjectName(QStringLiteral("cboChgKakaku"));
    cboChgKakaku->setEditable(false);
    cboChgKakaku->setMinimumWidth(WidgetKit::TwipsToPx(1500));
    cboChgKakaku->setEnabled(false);
    cboChgKakaku->installEventFilter(this);
    lblFixed[1] =
        IndexedLabel(this, QStringLiteral("lblFixed"), 1, QStringLiteral("年度版の価格データに切り替えます。"));
    auto *switchRow = new QWidget(this);
    auto *switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->setSpacing(WidgetKit::TwipsToPx(90));
    switchLayout->addWidget(cboChgKakaku);
    switchLayout->addWidget(lblFixed[1]);
    switchLayout->addStretch();

    Source = new DataSourceChooser(this, QStringLiteral("fraNoUsed"));
    fraSource = Source->Frame();
    fraSource->setProperty("Index", 0);
    txtDir = Source->txtDir;
    cbShowFiler = Source->cbShowFiler;
    txtUrl = Source->txtUrl;
    opSwitch = Source->AddOption(QStringLiteral("価格ﾃﾞｰﾀ切替"), switchRow);

    // The year of a revision.
    idtSelYear = new ImDate(this);
    idtSelYear->setObjectName(QStringLiteral("idtSelYear"));
    idtSelYear->SetYearOnly(true);
    idtSelYear->setAlignment(Qt::AlignCenter);
    idtSelYear->setFixedWidth(WidgetKit::TwipsToPx(900));
    SetEntryCaption(idtSelYear, QStringLiteral("年度"));
    lblFixed[0] = IndexedLabel(this, QStringLiteral("lblFixed"), 0, QStringLiteral("年度価格データの改訂を行います。"));
    for (QWidget *w : {static_cast<QWidget *>(idtSelYear), static_cast<QWidget *>(lblFixed[0])}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    auto *yearRow = new QHBoxLayout;
    yearRow->setContentsMargins(WidgetKit::TwipsToPx(240), 0, 0, 0);
    yearRow->setSpacing(WidgetKit::TwipsToPx(90));
    yearRow->addWidget(idtSelYear);
    yearRow->addWidget(lblFixed[0]);
    yearRow->addStretch();

    BuildStatusGroup();

    cbKakaku = MakeButton(this, QStringLiteral("cbKakaku"), QStringLiteral("価格改訂(&K)"));
    cbKakaku->setMinimumWidth(WidgetKit::TwipsToPx(1700));
    cbClose = MakeButton(this, QStringLiteral("cbClose"), WidgetKit::CaptionClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180),
                             WidgetKit::TwipsToPx(180));
    root->setSpacing(WidgetKit::TwipsToPx(150));
    root->addWidget(Label_top);
    root->addWidget(fraSource);
    root->addLayout(yearRow);
    root->addWidget(fraStatus);
    root->addLayout(MakeButtonRow({cbKakaku, cbClose}));
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(Source, &DataSourceChooser::OptionChosen, this, [this](int index) { opData_Click(index); });
    connect(cbKakaku, &QPushButton::clicked, this, [this] { cbKakaku_Click(); });
    connect(cbClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmKakakuUpdate::~frmKakakuUpdate() = default;

void frmKakakuUpdate::BuildStatusGroup()
{
    fraStatus = new QGroupBox(QStringLiteral("取込状況"), this);
    fraStatus->setObjectName(QStringLiteral("fraNoUsed"));
    fraStatus->setProperty("Index", 1);
    auto *rows = new QGridLayout(fraStatus);
    rows->setContentsMargins(WidgetKit::TwipsToPx(240), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(240),
                             WidgetKit::TwipsToPx(180));
    rows->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    rows->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    for (int r = 0; r < RowCount; ++r) {
        auto *caption = new QLabel(QString::fromUtf16(kRows[r].caption), fraStatus);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Bars[r] = new FractionBar(fraStatus);
        Bars[r]->setObjectName(QString::fromLatin1(kRows[r].bar));
        Bars[r]->setMinimumWidth(WidgetKit::TwipsToPx(3600));
        Bars[r]->setFixedHeight(WidgetKit::TwipsToPx(240));
        for (int k = 0; k < 2; ++k) {
            Counts[r][k] = IndexedLabel(fraStatus, QString::fromLatin1(kRows[r].counts), k, QStringLiteral("0"));
            Counts[r][k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Counts[r][k]->setMinimumWidth(WidgetKit::TwipsToPx(750));
        }
        rows->addWidget(caption, r, 0);
        rows->addWidget(Bars[r], r, 1);
        rows->addWidget(Counts[r][0], r, 2);
        rows->addWidget(new QLabel(QStringLiteral("／"), fraStatus), r, 3);
        rows->addWidget(Counts[r][1], r, 4);
    }
    rows->setColumnStretch(1, 1);
}

void frmKakakuUpdate::Load()
{
    try {
        WaitCursorScope wait;
        LoadFormPos(this);
        Source->Choose(OptRemovable);
        // The folder of the folder option: the one last picked here, else the sample revision
        // files that come with the program.
        Source->StartIn(QString(), QStringLiteral("kakaku"));
        idtSelYear->SetDate(gSysDate);
        FillSavedYears();
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
}

bool frmKakakuUpdate::Loaded()
{
    m_busy = false;
    return m_loaded;
}

void frmKakakuUpdate::FillSavedYears()
{
    // The entry chosen stays chosen while its archive is listed.
    const QString chosen = cboChgKakaku->currentText();
    SetCboKDBFile(cboChgKakaku, clsKDBManager::KakakuFolder() + QStringLiteral("/"));
    cboChgKakaku->setCurrentIndex(chosen.isEmpty() ? -1 : cboChgKakaku->findText(chosen, Qt::MatchExactly));
}

bool frmKakakuUpdate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cboChgKakaku && event->type() == QEvent::FocusIn) {
        try {
            FillSavedYears();
        } catch (...) {
            ShowError();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmKakakuUpdate::opData_Click(int index)
{
    cboChgKakaku->setEnabled(index == OptSwitch);
    idtSelYear->setVisible(index != OptSwitch);
    lblFixed[0]->setVisible(index != OptSwitch);
}

// ---- closing ----

void frmKakakuUpdate::reject()
{
    if (!m_busy)
        EntryTakingDialog::reject();
}

void frmKakakuUpdate::done(int result)
{
    if (m_busy)
        return;
    if (m_loaded) {
        try {
            SaveFormPos(this);
        } catch (...) {
        }
    }
    QDialog::done(result);
}

void frmKakakuUpdate::closeEvent(QCloseEvent *e)
{
    if (m_busy) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// ---- progress ----

void frmKakakuUpdate::ShowTotal(Row row, long total) { Counts[row][1]->setText(QString::number(total)); }

void frmKakakuUpdate::ShowCount(Row row, long count) { Counts[row][0]->setText(QString::number(count)); }

void frmKakakuUpdate::ShowBar(Row row, double fraction) { Bars[row]->SetValue(fraction); }

void frmKakakuUpdate::Yield()
{
    // The screen repaints and answers about fifty times a second: running the message loop
    // after each of tens of thousands of rows would only slow the run down.
    if (m_sinceYield.isValid() && m_sinceYield.elapsed() < 20)
        return;
    QApplication::processEvents();
    m_sinceYield.start();
}

// ---- the run ----

QString frmKakakuUpdate::GetDataSource(bool &isSwitch)
{
    isSwitch = Source->Chosen() == OptSwitch;
    if (isSwitch)
        return cboChgKakaku->currentText();
    return Source->Folder(QStringLiteral("価格データが格納されているフォルダを指定してください。"));
}

void frmKakakuUpdate::SetRunning(bool on)
{
    m_busy = on;
    for (QWidget *w : {static_cast<QWidget *>(cbKakaku), static_cast<QWidget *>(cbClose),
                       static_cast<QWidget *>(idtSelYear), static_cast<QWidget *>(fraSource)})
        w->setEnabled(!on);
    if (!on)
        opData_Click(Source->Chosen());
}

void frmKakakuUpdate::cbKakaku_Click()
{
    if (m_busy)
        return;
    for (int r = 0; r < RowCount; ++r) {
        Bars[r]->SetValue(0);
        Counts[r][0]->setText(QStringLiteral("0"));
        Counts[r][1]->setText(QStringLiteral("0"));
    }
    SetRunning(true);
    QApplication::processEvents();
    m_sinceYield.start();
    try {
        Run();
    } catch (...) {
        ShowError();
    }
    SetRunning(false);
}

bool frmKakakuUpdate::SourceRefused(const clsKakakuImport &import, const QString &source, bool isSwitch)
{
    if (!isSwitch) {
        // Whatever keeps the files from being looked at (a drive without its medium, a folder
        // that cannot be read) reads as a source that is not set.
        if (DataSourceChooser::IsUnreadablePlace(source)) {
            ShowMsg(901, QStringLiteral("価格改訂ファイルを正しくセットしてください。"));
            return true;
        }
        if (const QString odd = import.OddKakakuFile(source); !odd.isEmpty()) {
            ShowMsg(901, odd);
            return true;
        }
        if (import.IsKakakuFileMissing(source)) {
            ShowMsg(901, QStringLiteral("指定されたフォルダに必要な価格改訂ファイルが存在しませんでした。"));
            return true;
        }
        if (idtSelYear->IsNull()) {
            ShowMsg(901, QStringLiteral("価格改訂データの[年度]を指定してください。"));
            return true;
        }
    } else {
        const FileSystem::FileLook look =
            FileSystem::LookBeforeOpen(BuildPath(clsKDBManager::KakakuFolder(), source + kMdb));
        if (!look.Readable()) {
            ShowMsg(901,
                    look.Missing() ? QStringLiteral("指定された年度の価格データは保存されていません。") : look.Refusal);
            return true;
        }
    }
    return false;
}

void frmKakakuUpdate::Run()
{
    // The year is read whole as the revision uses it: a text that is no year stops it.
    if (!TakeEntriesForSave(this))
        return;
    clsKakakuImport import(*this);
    import.ReadFileNames();
    bool isSwitch = false;
    const QString source = GetDataSource(isSwitch);
    if (source.isEmpty())
        return;

    // The checks: nothing is written before they pass.
    if (SourceRefused(import, source, isSwitch))
        return;
    const QString kakaku = clsKDBManager::KakakuFolder();

    // The question before anything is held: a revision to a year whose archive is there (the
    // year in use gets its archive from this run) replaces it.
    bool overwriteAsked = false;
    if (!isSwitch) {
        const QString target = idtSelYear->Value() + kMdb;
        if (Shared<clsKDBManager>().KDBExists(kakaku, target) || target == gPriceYear + kMdb) {
            if (ShowMsg(904, target + QStringLiteral("は既に存在しています。上書きしてよろしいですか？")) == vbNo)
                return;
            overwriteAsked = true;
        }
    }

    // The change: one transaction on the working database, the archives written as copies.
    WaitCursorScope wait;
    Connection *conn = gDbManager->Connection();
    clsKDBManager &kdb = Shared<clsKDBManager>();
    m_madeFolder = false;
    bool inTrans = false;
    // The revision holds the database for its whole run: the other workstations' refused saves
    // name it meanwhile, and its notices wait until it holds nothing.
    std::optional<HeldMessages> held;
    std::optional<DatabaseTaskMark> mark;
    // A run that stops before its commit leaves nothing behind.
    auto abandon = [&] {
        if (inTrans)
            DataAccess::RollbackQuietly(conn);
        inTrans = false;
        mark.reset();
        kdb.KDBDiscard();
        if (m_madeFolder)
            FileSystem::RemoveEmptyFolder(kakaku);
        wait.End();
        held.reset();
    };
    try {
        held.emplace();
        mark.emplace(conn->Handle(), QStringLiteral("価格改訂"));
        conn->BeginTrans();
        inTrans = true;
        QString year;
        if (!Change(source, isSwitch, overwriteAsked, import, year)) {
            // The step that stopped the run has its message shown now.
            abandon();
            return;
        }
        kdb.KDBNoteRun(gPriceYear, year);
        conn->CommitTrans();
        inTrans = false;
        mark.reset();
        // From here the new year is in use; archives that cannot be put in place now are put
        // in place at the next start.
        gPriceYear = year;
        kdb.KDBPutInPlace();
        wait.End();
        // The re-pricing's notice and its log, now that nothing is held.
        held.reset();
        ShowMsg(902, QStringLiteral("価格改訂が完了しました。"));
    } catch (...) {
        if (inTrans) {
            abandon();
        } else {
            mark.reset();
            held.reset();
        }
        ShowError();
    }
}

bool frmKakakuUpdate::Change(const QString &source, bool isSwitch, bool overwriteAsked, clsKakakuImport &import,
                             QString &year)
{
    const QString kakaku = clsKDBManager::KakakuFolder();
    const QString kbetu = clsKDBManager::KbetuFileName();
    clsKDBManager &kdb = Shared<clsKDBManager>();

    // The tables in use go into the current year's archive first, so that no year is lost.
    const QString current = gPriceYear + kMdb;
    if (!kdb.KDBExists(kakaku, current)) {
        EnsureKakakuFolder();
        kdb.KDBCreate(kakaku, current);
    }
    if (!kdb.KDBExists(kakaku, kbetu)) {
        EnsureKakakuFolder();
        kdb.KDBCreate(kakaku, kbetu);
    }
    kdb.KDBOpen(kakaku, current);
    kdb.BackupKTable();
    kdb.KDBClose();

    QString target;
    if (isSwitch) {
        year = source;
        target = year + kMdb;
        if (!kdb.KDBExists(kakaku, target)) {
            ShowMsg(902,
                    target + QStringLiteral(
                                 "は既に削除されています。新たに価格改訂するか、切り替える年度を変更してください。"));
            return false;
        }
    } else {
        year = idtSelYear->Value();
        target = year + kMdb;
        if (!kdb.KDBExists(kakaku, target)) {
            kdb.KDBCreate(kakaku, target);
        } else if (!overwriteAsked) {
            // Made by another workstation since the clerk was asked: the clerk was never asked
            // about replacing it.
            ShowMsg(901, target + QStringLiteral("は他の端末で作成されました。何も変更していません。内容を確認してから"
                                                 "やり直してください。"));
            return false;
        }
        // The workshop's own rows wait in the work tables while the official ones are replaced.
        kdb.KDBOpen(kakaku, kbetu);
        kdb.BackupKbtuTable();
        kdb.KDBClose();
        kdb.KDBOpen(kakaku, kbetu);
        kdb.CopyKbtuTable();
        kdb.KDBClose();
        kdb.KDBOpen(kakaku, target);
        const bool imported = import.ImportKakakuData(source);
        kdb.KDBClose();
        if (!imported)
            return false;
    }

    kdb.KDBOpen(kakaku, target);
    kdb.CopyKTable();
    kdb.KDBClose();
    if (!isSwitch)
        kdb.InsertKbtuTable();
    ShowTableCount();

    clsSysSetting setting;
    setting.No = QStringLiteral("20");
    setting.SetValue = year;
    Shared<clsSysSettingManager>().SaveData(setting);
    if (!setKakakuSelect(*this))
        return false;
    return UpdateMstPrice(year, *this);
}

void frmKakakuUpdate::EnsureKakakuFolder()
{
    const QString kakaku = clsKDBManager::KakakuFolder();
    if (QDir(kakaku).exists())
        return;
    int err = 0;
    if (FileSystem::MakeFolders(kakaku, &err))
        m_madeFolder = true;
    else
        ShowMsg(901, QStringLiteral("フォルダの作成に失敗しました。"));
}

void frmKakakuUpdate::ShowTableCount()
{
    // The counts are 16-bit: a table of more than 32,767 rows overflows.
    const int16_t counts[5] = {
        CInt(double(Shared<clsPriceItemManager>().GetCount())),  CInt(double(Shared<clsPriceBaseManager>().GetCount())),
        CInt(double(Shared<clsPriceAddManager>().GetCount())),   CInt(double(Shared<clsPriceElmtManager>().GetCount())),
        CInt(double(Shared<clsPricePartsManager>().GetCount())),
    };
    for (int r = Item; r <= Parts; ++r) {
        Bars[r]->SetValue(1);
        Counts[r][0]->setText(QString::number(counts[r]));
        Counts[r][1]->setText(QString::number(counts[r]));
    }
}
