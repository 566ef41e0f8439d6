// The generated workshop database that the benchmarks of the estimate stores, the estimate list,
// payments, receivables and statistics share. It is made from the installed database script and
// filled with data of a workshop's variety, the same for every run:
//  - 30,000 customers (顧客ID 00000001 on); every 10th has a second branch (33,000 rows), each
//    branch one chart, every 4th branch a second; 顧客保険 rows: the branch's public 法別 and 99;
//  - 1,000 ordering institutions (受注先) with 3,000 doctors (主治医), 20 production staff,
//    60 billing parties (請求先);
//  - the estimates, 見積ID 0000000001 on in the order of their 受付日, which run from 2019/04/01
//    to 2026/03/31; 見積番号 is the reception year and a number restarting each year. Each has 3
//    items with 13 element and 7 part lines, and 2 claims: a public 法別 and the self-paid rest,
//    or (one in eight) a self-paid deposit and remainder. Older estimates are mostly paid (stage
//    1, payment dates on the estimate and its claims, claim 1's 領収金額 the total), some 未回収
//    (99) or 入金待 (2); the last months spread over every stage with the dates each stage has.
//    Paid and unpaid ones carry 売掛区分 Ⅰ, Ⅱ or none with the other receivables fields; 3 in 10
//    carry a template code; 1 in 100 has no chart.
// The numbering rows (採番) continue after the generated keys.
#pragma once

#include <QString>

namespace EstimateBenchDb {

constexpr int kCustomers = 30000;
constexpr int kOrders = 1000;

// The database of that many estimates: generated on first use (about 10 s for 100,000) into
// build/bench/bench-data, and reused afterwards. A new version of the generator or of the
// installed database script makes a new file in place of the older one. Raises AppError when
// the file cannot be made.
QString Ensure(int estimates);

// Ensure, telling the file and how long it took to be ready on a line of the standard output.
QString Ready(int estimates);

// Ready, a failure told on the standard error and answered with "" (a benchmark's start).
QString ReadyOrReported(int estimates);

// The 見積ID of the i-th estimate (from 1).
QString EstId(int i);

} // namespace EstimateBenchDb
