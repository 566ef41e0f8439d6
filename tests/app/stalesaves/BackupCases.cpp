// The backup and the restore beside another workstation: both copy the whole database file as it
// is when the clerk presses the button, so what another workstation wrote after the screen opened
// is in the backup set, and in the safety set the restore makes of the database it replaces.
#include "app/stalesaves/StaleSaveCase.h"

#include "admin/frmCsBackup.h"
#include "admin/frmCsRestore.h"
#include "core/ModalHost.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "support/app/ClockControl.h"
#include "support/app/StoreChecks.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {

// The database of a set, as DatabaseText gives it.
QString SetText(const QString &file)
{
    Connection c;
    c.Open(file);
    const QString text = DatabaseText(&c);
    c.Close();
    return text;
}

// The copies of both: the program folder's backup folder, the clock standing at 2026/04/01 09:30:15.
class WholeFileCopy : public KeptScreen {
public:
    bool WritesRows() const override { return false; }

protected:
    void Prepare(StaleSaveFixture &fx)
    {
        m_clock.Freeze(QDateTime(QDate(2026, 4, 1), QTime(9, 30, 15)));
        m_folder = fx.Folder().FilePath(QStringLiteral("backup"));
        QDir().mkpath(m_folder);
    }
    QString InFolder(const QString &name) const { return m_folder + QLatin1Char('/') + name; }

    FrozenClock m_clock;
    QString m_folder;
};

class Backup : public WholeFileCopy {
public:
    QString Action() const override { return QStringLiteral("frmCsBackup::cmdSearch_Click"); }

    void Open(StaleSaveFixture &fx) override
    {
        Prepare(fx);
        m_form = std::make_unique<frmCsBackup>();
        m_form->Load();
        ASSERT_TRUE(m_form->Loaded());
        m_form->show();
    }

    void Run(StaleSaveFixture &fx) override
    {
        fx.Msgs().ExpectBox(
            QStringLiteral("バックアップには数分の時間がかかる場合があります。\r\nバックアップを行いますか？"), vbOK);
        fx.Msgs().ExpectBox(QStringLiteral("バックアップしました。\r\n") + Copy());
        m_form->cmdSearch->click();
    }

    // The database as the other workstation left it, and the set holding just that.
    void ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left) override
    {
        EXPECT_EQ(DatabaseText(fx.Conn()), left);
        EXPECT_NE(left, read);
        EXPECT_EQ(SetText(Copy()), left);
    }

private:
    QString Copy() const { return InFolder(QStringLiteral("Kelmora20260401093015.mdb")); }
    std::unique_ptr<frmCsBackup> m_form;
};

KELMORA_STALE_SAVE_KEPT_CASE({"Backup_RowsWrittenElsewhere",
                              [] { return std::make_unique<Backup>(); },
                              {"UPDATE [システム設定] SET [設定値] = '他端末' WHERE [No] = 12",
                               "INSERT INTO [装具] ([装具No], [装具], [順番]) VALUES (951, '他端末', '1')"}});

// The restore of a set made in May 2024: the database becomes the set, and the safety set made
// before it is the database as the other workstation left it.
class Restore : public WholeFileCopy {
public:
    QString Action() const override { return QStringLiteral("frmCsRestore::cmdSearch_Click"); }

    void Open(StaleSaveFixture &fx) override
    {
        Prepare(fx);
        DatabaseFile::BackupTo(fx.DbPath(), SetCopy());
        {
            Connection c;
            c.Open(SetCopy());
            c.Execute("UPDATE [システム設定] SET [設定値] = 'バックアップ時' WHERE [No] = 12");
            c.Close();
        }
        m_setText = SetText(SetCopy());
        QFile ini(InFolder(QStringLiteral("Kelmora20240501093015.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DB]\n");
        ini.close();
        m_form = std::make_unique<frmCsRestore>();
        m_form->Load();
        ASSERT_TRUE(m_form->Loaded());
        m_form->show();
        const QList<QListWidgetItem *> found =
            m_form->lstBackupdata->findItems(QStringLiteral("2024年05月01日　09時30分15秒"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        m_form->lstBackupdata->setCurrentItem(found.first());
    }

    void Run(StaleSaveFixture &fx) override
    {
        fx.Msgs().ExpectBox(QStringLiteral("バックアップデータのリストアを行います。\r\nよろしいでしょうか？"), vbOK);
        fx.Msgs().ExpectBox(QStringLiteral("リストアしました。\r\n") + SetCopy() +
                            QStringLiteral("\r\nリストア前のデータベースは次のファイルに保存しました。\r\n") +
                            Safety());
        m_form->cmdSearch[0]->click();
    }

    void ExpectKept(StaleSaveFixture &fx, const QString &, const QString &left) override
    {
        EXPECT_EQ(SetText(Safety()), left);
        EXPECT_EQ(DatabaseText(fx.Conn()), m_setText);
    }

private:
    QString SetCopy() const { return InFolder(QStringLiteral("Kelmora20240501093015.mdb")); }
    QString Safety() const { return InFolder(QStringLiteral("Kelmora20260401093015.mdb")); }
    std::unique_ptr<frmCsRestore> m_form;
    QString m_setText;
};

KELMORA_STALE_SAVE_KEPT_CASE({"Restore_RowsWrittenElsewhere",
                              [] { return std::make_unique<Restore>(); },
                              {"UPDATE [システム設定] SET [設定値] = '他端末' WHERE [No] = 12",
                               "INSERT INTO [装具] ([装具No], [装具], [順番]) VALUES (951, '他端末', '1')"}});

} // namespace
