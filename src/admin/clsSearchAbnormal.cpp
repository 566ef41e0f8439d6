#include "admin/clsSearchAbnormal.h"

#include "core/ModalHost.h"
#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsLogger.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"
#include "ui/basFormUtil.h"

#include <cmath>
#include <memory>

namespace {

const QString kSource = QStringLiteral("clsSearchAbnormal");
const QChar kTab = QLatin1Char('\t');

// The query of every section; the section adds its HAVING clause before the ORDER BY. Each
// estimate meets the sum of its production-element lines and the sum of its part lines (each
// under its table's name), never its lines themselves: joined line by line, every line of one
// kind met every line of the other, which multiplied the rows to group by the lines' product
// (and a sum by the other kind's count).
QString CheckQuery(const QString &having)
{
    return QStringLiteral(" SELECT 顧客見積情報.見積番号, 顧客情報.顧客番号, 顧客情報.名前1, 顧客情報.名前2") +
           QStringLiteral(
               " , 顧客見積情報.登録日, 顧客見積情報.合計, Sum(顧客見積基本製作要素.価格) AS 基本製作要素価格") +
           QStringLiteral(" , Sum(顧客見積完成要素.価格) AS 完成要素価格,顧客見積情報.価格設定年度") +
           QStringLiteral(" , 顧客見積情報.基本割引1, 顧客見積情報.基本割引2, 顧客見積情報.部品割引") +
           QStringLiteral(" FROM 顧客情報 INNER JOIN ((顧客見積情報 LEFT JOIN (SELECT 見積ID, Sum(価格) AS 価格 FROM "
                          "顧客見積基本製作要素 GROUP BY 見積ID) AS 顧客見積基本製作要素 ON 顧客見積情報.見積ID = "
                          "顧客見積基本製作要素.見積ID)") +
           QStringLiteral(" LEFT JOIN (SELECT 見積ID, Sum(価格) AS 価格 FROM 顧客見積完成要素 GROUP BY 見積ID) AS "
                          "顧客見積完成要素 ON 顧客見積情報.見積ID = 顧客見積完成要素.見積ID) ON "
                          "(顧客見積情報.顧客枝番 = 顧客情報.顧客枝番)") +
           QStringLiteral("   AND (顧客情報.顧客ID = 顧客見積情報.顧客ID)") +
           QStringLiteral(" GROUP BY 顧客見積情報.価格設定年度,顧客見積情報.見積番号, 顧客情報.顧客番号, "
                          "顧客情報.名前1, 顧客情報.名前2, 顧客見積情報.登録日, 顧客見積情報.合計") +
           QStringLiteral(", 顧客見積情報.基本割引1, 顧客見積情報.基本割引2, 顧客見積情報.部品割引") + having +
           QStringLiteral(" ORDER BY 顧客見積情報.価格設定年度,顧客見積情報.登録日, ") +
           DataAccess::NumberTextOrder(QStringLiteral("顧客見積情報.見積番号")) + QStringLiteral(";");
}

// A text field: cut at the right or padded with blanks to the width (in characters).
QString Fixed(const QString &text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// An amount in ten-thousandths of a yen, from a column's text (NULL counts as 0).
qint64 Amount(const QString &value) { return value.isEmpty() ? 0 : std::llround(CCur(value) * 10000.0); }

// An amount field: "#,#0" and "円", right-aligned in the width. A longer amount widens the
// field rather than losing its leading digits.
QString AmountField(qint64 amount, int width)
{
    const QString text = Format(static_cast<double>(amount) / 10000.0, QStringLiteral("#,#0")) + QStringLiteral("円");
    return text.rightJustified(width, QLatin1Char(' '));
}

// A stored discount as the estimate editor reads it: a text that is no number counts 100 (none).
int32_t DiscountOf(const QString &value) { return IsNumStr(value, false) ? int32_t(CInt(value)) : int32_t(100); }

// What an estimate's 合計 should be from its line sums: the two subtotals after the basic and the
// parts discounts, as the estimate editor computes them (in ten-thousandths of a yen). Line sums
// beyond what an estimate can hold are compared as they are.
struct ExpectedTotal {
    qint64 elements = 0;
    qint64 parts = 0;
};
ExpectedTotal ExpectedOf(const Recordset &rs)
{
    const qint64 kihon = Amount(rs.Value(QStringLiteral("基本製作要素価格")));
    const qint64 kansei = Amount(rs.Value(QStringLiteral("完成要素価格")));
    try {
        int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
        CalcEstimateTotal(CLng(static_cast<double>(kihon) / 10000.0), CLng(static_cast<double>(kansei) / 10000.0),
                          DiscountOf(rs.Value(QStringLiteral("基本割引1"))),
                          DiscountOf(rs.Value(QStringLiteral("基本割引2"))),
                          DiscountOf(rs.Value(QStringLiteral("部品割引"))), 0.0, sub1, sub2, tax, total);
        return {qint64(sub1) * 10000, qint64(sub2) * 10000};
    } catch (const AppError &) {
        return {kihon, kansei};
    }
}

} // namespace

clsSearchAbnormal::clsSearchAbnormal()
{
    m_fileName = clsLogger::LogFolder() + QStringLiteral("見積明細チェック") +
                 SystemClock::Now().toString(QStringLiteral("yyyyMMdd-HH-mm")) + QStringLiteral(".txt");
    // A check earlier in the same minute: its report is replaced once this one is whole.
    if (!m_report.Open(m_fileName, FileSystem::ReplaceTarget::OwnFile))
        AppError::RaiseApp(m_report.Refusal(), kSource);
}

clsSearchAbnormal::~clsSearchAbnormal() = default;

void clsSearchAbnormal::RemoveAbandonedReports() noexcept
{
    try {
        // The reports' names: "見積明細チェック", the time "yyyymmdd-hh-nn", ".txt".
        const QString names = QStringLiteral("見積明細チェック[0-9]{8}-[0-9]{2}-[0-9]{2}[.]txt");
        const QString folder = clsLogger::LogFolder();
        FileSystem::OwnTempFile::RemoveAbandonedIn(folder.isEmpty() ? QStringLiteral(".") : folder, names);
    } catch (...) {
    }
}

void clsSearchAbnormal::Prepare(Connection *Conn) { m_conn = Conn; }

void clsSearchAbnormal::WriteLog(const QString &Message)
{
    WriteLogNoDate(QLatin1Char('"') + clsLogger::GetTimeStamp() + QStringLiteral("\",\"") + Message + QLatin1Char('"'));
}

void clsSearchAbnormal::WriteLogNoDate(const QString &Message)
{
    if (!m_report.Write((Message + QStringLiteral("\r\n")).toUtf8()))
        AppError::RaiseApp(m_report.Refusal(), kSource);
}

void clsSearchAbnormal::RemoveFile() {}

void clsSearchAbnormal::WriteKanseiLost()
{
    WriteCheckFile(
        QStringLiteral("【完成要素が消えている可能性のある顧客見積】"),
        CheckQuery(QStringLiteral(
            " HAVING (((Sum(顧客見積基本製作要素.価格)) Is Not Null) AND ((Sum(顧客見積完成要素.価格)) Is Null))")));
}

void clsSearchAbnormal::WriteKihonLost()
{
    WriteCheckFile(
        QStringLiteral("【基本・製作要素が消えている可能性のある顧客見積】"),
        CheckQuery(QStringLiteral(
            " HAVING (((Sum(顧客見積基本製作要素.価格)) Is Null) AND ((Sum(顧客見積完成要素.価格)) Is Not Null))")));
}

void clsSearchAbnormal::WriteBothLost()
{
    WriteCheckFile(
        QStringLiteral("【基本・製作要素、完成要素の両方が消えている可能性のある顧客見積】"),
        CheckQuery(QStringLiteral(
            " HAVING (((Sum(顧客見積基本製作要素.価格)) Is Null) AND ((Sum(顧客見積完成要素.価格)) Is Null))")));
}

void clsSearchAbnormal::WriteCheckFile(const QString &title, const QString &sql)
{
    Recordset rs = DataAccess::Open(m_conn, sql);
    const QString rule(72, QLatin1Char('-'));
    WriteLogNoDate(title);
    WriteLogNoDate(rule);
    WriteLogNoDate(
        QStringLiteral("価格年度\t見積番号\t顧客名\t\t\t登録日\t\t①顧客見積\t②基本要素\t③完成要素\t差額(①－②-③)\t"));
    WriteLogNoDate(rule);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 total = Amount(rs.Value(QStringLiteral("合計")));
        // ② and ③ are the line sums after their discounts, so that ① − ② − ③ is what the
        // stored total lacks or has too much.
        const ExpectedTotal expected = ExpectedOf(rs);
        const qint64 kihon = expected.elements;
        const qint64 kansei = expected.parts;
        const qint64 diff = total - kihon - kansei;
        if (diff == 0)
            continue;
        const QString name = rs.Value(QStringLiteral("名前1")) + QLatin1Char(' ') + rs.Value(QStringLiteral("名前2"));
        WriteLogNoDate(Fixed(rs.Value(QStringLiteral("価格設定年度")), 4) + kTab + kTab +
                       Fixed(rs.Value(QStringLiteral("見積番号")), 14) + kTab + Fixed(name, 16) + kTab +
                       Fixed(Format(rs.Value(QStringLiteral("登録日")), QStringLiteral("dddddd")), 14) +
                       AmountField(total, 10) + QStringLiteral("    ") + AmountField(kihon, 10) +
                       QStringLiteral("    ") + kTab + AmountField(kansei, 10) + QStringLiteral("    ") +
                       AmountField(diff, 8) + QStringLiteral("      "));
    }
    WriteLogNoDate(QString());
    WriteLogNoDate(QString());
}

void clsSearchAbnormal::Finish()
{
    if (m_finished)
        return;
    if (!m_report.Commit())
        AppError::RaiseApp(m_report.Refusal(), kSource);
    m_finished = true;
}

void clsSearchAbnormal::Terminate()
{
    Finish();
    MsgBox(QStringLiteral("見積金額チェックが完了しました。\r\n") + m_fileName +
               QStringLiteral("に結果が出力されました。"),
           vbOKOnly | vbExclamation, AppInfo::Title());
    ShellOpenFile(m_fileName);
}

void clsSearchAbnormal::Discard() { m_report.Cancel(); }

bool RunAmountCheck(Connection *conn)
{
    std::unique_ptr<clsSearchAbnormal> check;
    try {
        WaitCursorScope wait;
        check = std::make_unique<clsSearchAbnormal>();
        check->Prepare(conn);
        check->WriteKanseiLost();
        check->WriteKihonLost();
        check->WriteBothLost();
        check->Finish();
    } catch (...) {
        if (check)
            check->Discard();
        ShowError();
        return false;
    }
    check->Terminate();
    return true;
}
