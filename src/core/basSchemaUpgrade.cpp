#include "basSchemaUpgrade.h"

#include "core/DatabaseInstaller.h"
#include "core/ModalHost.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

namespace {

// A database without a recorded version.
const QString NoVersion = QStringLiteral("000000");
// The first version whose [No] column is a 32-bit integer that must not be empty.
const QString IntegerNoVersion = QStringLiteral("020105");

void Log(const QString &text)
{
    if (gLogger)
        gLogger->WriteLog(text);
}

// Versions compare as texts, character by character (right while each part stays below 100).
bool SortsBefore(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }

void AddMissingColumns(Connection *conn)
{
    for (const DatabaseInstaller::AddedColumn &a : DatabaseInstaller::AddedColumns()) {
        const QString &table = a.Table;
        const QString &column = a.Column;
        if (!conn->TableExists(table))
            continue;
        bool present = false;
        for (const ColumnInfo &c : conn->Columns(table))
            present = present || c.Name == column;
        if (!present)
            conn->Execute(QStringLiteral(" ALTER TABLE [") + table + QStringLiteral("] ADD COLUMN [") + column +
                          QStringLiteral("] ") + a.Type);
    }
}

void RunSteps(Connection *conn)
{
    if (!conn || !conn->IsOpen())
        AppError::RaiseApp(QStringLiteral("データベースが開かれていません。"), QStringLiteral("UpgradeDatabaseSchema"));
    const QString insert99 =
        QStringLiteral(" INSERT INTO [システム設定] ([No], [設定項目], [設定値], [備考]) VALUES (");

    // The stored version; a missing row, or one whose value is empty, counts as no version.
    QString dbVersion = NoVersion;
    bool rowFound = false;
    {
        Recordset rs = conn->OpenRecordset(QStringLiteral(" SELECT * FROM [システム設定] WHERE [No] = 99"));
        if (!rs.Eof()) {
            rowFound = true;
            const QString stored = rs.Value(QStringLiteral("設定値"));
            if (!Trim(stored).isEmpty())
                dbVersion = stored;
        }
        rs.Close();
    }

    // Only a database without the row gets one: a row left by an earlier, failed run (still
    // "000000", or empty) is updated at the end instead of being inserted twice.
    if (!rowFound) {
        conn->Execute(insert99 + QStringLiteral("   99, 'ＤＢバージョン', '") + dbVersion +
                      QStringLiteral("', 'ＤＢのバージョン番号')"));
    }

    if (SortsBefore(dbVersion, IntegerNoVersion))
        conn->Execute(QStringLiteral(" ALTER TABLE [システム設定] ALTER COLUMN [No] INTEGER NOT NULL"));

    {
        Recordset rs =
            conn->OpenRecordset(QStringLiteral(" SELECT * FROM [システム設定] WHERE [No] = ") + QStringLiteral("44"));
        if (rs.Eof()) {
            conn->Execute(insert99 + QStringLiteral("   ") + QStringLiteral("44") +
                          QStringLiteral(", 'マスタ見積名称利用', '0', '0：なし、1：あり')"));
        }
        rs.Close();
    }

    AddMissingColumns(conn);

    const QString programVersion = ProgramVersionText();
    if (SortsBefore(dbVersion, programVersion)) {
        conn->Execute(QStringLiteral(" UPDATE [システム設定] SET [設定値] = '") + programVersion +
                      QStringLiteral("' WHERE [No] = 99"));
    }
}

} // namespace

QString ProgramVersionText()
{
    return Format(static_cast<double>(AppInfo::Major()), QStringLiteral("00")) +
           Format(static_cast<double>(AppInfo::Minor()), QStringLiteral("00")) +
           Format(static_cast<double>(AppInfo::Revision()), QStringLiteral("00"));
}

void UpgradeDatabaseSchema() noexcept
{
    try {
        Log(QStringLiteral("テーブルメンテナンスの開始"));
        Connection *conn = gDbManager->Connection();
        if (!conn || !conn->IsOpen())
            RunSteps(conn); // refuses the closed database
        // The steps in one transaction: two workstations starting on an older database read the
        // version and write it one after the other, and a step that fails leaves none of the
        // others behind.
        DataAccess::InTransaction(conn, [conn] { RunSteps(conn); });
    } catch (...) {
        QString description;
        try {
            throw;
        } catch (const AppError &e) {
            description = e.Description();
        } catch (const std::exception &e) {
            description = QString::fromLocal8Bit(e.what());
        } catch (...) {
            description = QStringLiteral("予期しないエラーが発生しました。");
        }
        try {
            MsgBox(description, vbOKOnly | vbCritical, AppInfo::Title());
        } catch (...) {
        }
    }
    try {
        Log(QStringLiteral("テーブルメンテナンスの終了"));
    } catch (...) {
    }
}
