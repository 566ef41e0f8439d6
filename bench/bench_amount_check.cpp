// The estimate amount check over 100,000 customer estimates of 30,000 customers, each estimate
// with six production-element lines and four part lines (1,000,000 lines in all). One estimate
// in a hundred has lost its part lines, one its production-element lines and one both, so each
// section lists 1,000 rows. Times the whole check as the menu runs it (three queries and the
// report written); the target is 10 s.
#include "BenchMode.h"
#include "BenchProgram.h"

#include "admin/clsSearchAbnormal.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

const int kEstimates = Sized(100000, 1000);
const int kCustomers = Sized(30000, 300);

// The estimates, made by SQLite itself (a counting CTE) so that the set-up takes a moment only.
const char *const kFill = R"SQL(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {customers})
INSERT INTO "顧客情報" ("顧客ID", "顧客枝番", "顧客番号", "名前1", "名前2")
SELECT printf('C%07d', i), 0, printf('2020%06d', i), '山田' || i, '太郎' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {estimates})
INSERT INTO "顧客見積情報" ("見積ID", "顧客ID", "顧客枝番", "見積番号", "登録日", "合計", "価格設定年度")
SELECT printf('E%09d', i), printf('C%07d', 1 + i % {customers}), 0, printf('%04d%06d', 2020 + i % 5, i),
       printf('%04d/%02d/%02d 10:00:00', 2020 + i % 5, 1 + i % 12, 1 + i % 28), 260000, 2020 + i % 5
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {estimates}),
               k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 6)
INSERT INTO "顧客見積基本製作要素" ("見積ID", "見積種目No", "要素No", "製作要素", "価格")
SELECT printf('E%09d', i), 1, j, '基本価格', 10000 * j FROM n, k WHERE i % 100 NOT IN (2, 3);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {estimates}),
               k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 4)
INSERT INTO "顧客見積完成要素" ("見積ID", "見積種目No", "要素No", "部品名称", "価格")
SELECT printf('E%09d', i), 1, j, '部品', 5000 * j FROM n, k WHERE i % 100 NOT IN (1, 3);
COMMIT;
)SQL";

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    BenchProgram program;
    program.Conn()->ExecuteScript(QString::fromUtf8(kFill)
                                      .replace(QStringLiteral("{estimates}"), QString::number(kEstimates))
                                      .replace(QStringLiteral("{customers}"), QString::number(kCustomers)));

    QElapsedTimer t;
    t.start();
    const bool finished = RunAmountCheck(program.Conn());
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("%d estimates of %d customers, %s\n", kEstimates, kCustomers, finished ? "report written" : "FAILED");
    PrintFigure("amount check (three sections and the report)", seconds, 10);
    return finished ? 0 : 1;
}
