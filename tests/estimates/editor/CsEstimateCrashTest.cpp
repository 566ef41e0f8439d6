// A save that dies at any moment (killed with SIGKILL) leaves every table as it was before the
// save or as the save leaves it, never a mixture. The child program is this test process forked
// with the estimate screen filled in: it presses 反映 and is killed before its N-th statement,
// for every N from the save's first write to its commit, and at a few random moments. The
// database is then opened again as the program would, its journal taking it back.
#include "estimates/editor/CsEstimateFixture.h"

#include "core/ModalHost.h"
#include "customers/frmCsUpdConf.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where in its statements a child's save wrote first and committed (counted from 1).
struct StatementMarks {
    int firstWrite = 0;
    int commit = 0;
};

// The child's count of the statements its connection starts; before the killAt-th (0: none)
// the child is killed.
struct StatementCounter {
    int killAt = 0;
    int count = 0;
    StatementMarks marks;
};

int OnStatement(unsigned, void *context, void *statement, void *)
{
    auto *c = static_cast<StatementCounter *>(context);
    if (++c->count == c->killAt)
        raise(SIGKILL);
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    const auto starts = [sql](const char *word) { return sql && strncasecmp(sql, word, std::strlen(word)) == 0; };
    if (!c->marks.firstWrite && (starts("INSERT") || starts("UPDATE") || starts("DELETE")))
        c->marks.firstWrite = c->count;
    if (!c->marks.commit && starts("COMMIT"))
        c->marks.commit = c->count;
    return 0;
}

// Copies one whole database into another (SQLite's backup), through the connections.
bool CopyDatabase(sqlite3 *from, sqlite3 *to)
{
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        return false;
    sqlite3_backup_step(b, -1);
    return sqlite3_backup_finish(b) == SQLITE_OK;
}

class CsEstimateCrashTest : public CsEstimateFixture {
protected:
    // A child that presses 反映 on the screen; killAt as in StatementCounter. A child whose save
    // went through writes its marks into the pipe and ends with 0.
    pid_t SaveInChild(frmCsEstimate &f, int killAt, int reportFd)
    {
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        StatementCounter counter;
        counter.killAt = killAt;
        sqlite3_trace_v2(Conn()->Handle(), SQLITE_TRACE_STMT, OnStatement, &counter);
        f.cmdExec->click();
        (void)!write(reportFd, &counter.marks, sizeof counter.marks);
        _exit(f.Updated() && !m_unexpected ? 0 : 3);
    }

    // The answers of the save: the changed customer becomes a new branch, the billed claim of the
    // party replaced goes (Yes), 902 is acknowledged; any other box is a failure of the child.
    void AnswerTheSave()
    {
        m_prevMsg = SetMsgBoxHook([this](const MsgBoxRequest &r) {
            if (r.Prompt.startsWith(QStringLiteral("請求済の請求が削除されます。")))
                return vbYes;
            if (r.MsgCode != 902)
                m_unexpected = true;
            return vbOK;
        });
        m_prevModal = SetModalHook([](QDialog *d) {
            static_cast<frmCsUpdConf *>(d)->cmdUpdMode[frmCsUpdConf::SelNewBranch]->click();
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        Connection::SetNow({});
        if (m_prevMsg || m_prevModal) {
            SetMsgBoxHook(m_prevMsg);
            SetModalHook(m_prevModal);
        }
        CsEstimateFixture::TearDown();
    }

    MsgBoxHook m_prevMsg;
    ModalHook m_prevModal;
    bool m_unexpected = false;
};

TEST_F(CsEstimateCrashTest, KilledSaveLeavesTheTablesBeforeOrAfter)
{
    // A stored estimate whose save writes to every table it can: the customer changed (a new
    // branch with copies of the charts and its 法別), a new billing party typed, a line's price
    // and the memo changed (the header updated, items, lines and claims written anew).
    const QString estId = StoreEstimate();
    auto f = Open(1, estId);
    f->txtAddr1->SetText(QStringLiteral("転居先3-3"));
    f->flxIns->SetTextMatrix(2, frmCsEstimate::BcClaimNo, QString());
    f->flxIns->SetTextMatrix(2, frmCsEstimate::BcClaimCd, QStringLiteral("N0002"));
    f->flxIns->SetTextMatrix(2, frmCsEstimate::BcClaimNm, QStringLiteral("架空区役所"));
    CsEstimateProbe::HeldMakeElmts(*f)[0].Price = QStringLiteral("151000");
    f->txtEstMemo->SetText(QStringLiteral("強制終了試験"));

    // The time the statements stamp rows with stands still, so that every save that goes
    // through leaves the same rows.
    Connection::SetNow(QDateTime(QDate(2026, 4, 1), QTime(10, 0, 0)));
    const Tables before = Snapshot();
    sqlite3 *saved = nullptr;
    ASSERT_EQ(sqlite3_open(Folder().FilePath(QStringLiteral("before.mdb")).toUtf8().constData(), &saved), SQLITE_OK);
    ASSERT_TRUE(CopyDatabase(Conn()->Handle(), saved));
    const auto restore = [&] { ASSERT_TRUE(CopyDatabase(saved, Conn()->Handle())); };
    AnswerTheSave();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    // The whole save: the state after it and where its writes begin and end.
    QElapsedTimer timer;
    timer.start();
    pid_t pid = SaveInChild(*f, 0, pipeFds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const qint64 fullMicroseconds = timer.nsecsElapsed() / 1000;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    StatementMarks marks;
    ASSERT_EQ(read(pipeFds[0], &marks, sizeof marks), ssize_t(sizeof marks));
    ASSERT_GT(marks.firstWrite, 0);
    ASSERT_GT(marks.commit, marks.firstWrite);
    const Tables after = Snapshot();
    ASSERT_NE(after, before);
    for (const char *written : {"顧客情報", "顧客カルテ", "顧客保険", "請求先", "法別請求対応", "顧客見積情報",
                                "顧客見積基本製作要素", "顧客見積請求"})
        EXPECT_NE(after[written], before[written]) << written;
    restore();
    ASSERT_EQ(Snapshot(), before);

    // Killed before each statement from the first write to the commit: as before.
    for (int n = marks.firstWrite; n <= marks.commit; ++n) {
        pid = SaveInChild(*f, n, pipeFds[1]);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "statement " << n;
        if (Snapshot() != before) {
            ADD_FAILURE() << "killed before statement " << n << " of " << marks.commit << ": not the state before";
            restore();
        }
    }

    // Killed at moments chosen at random within the save's time: before or after, whole.
    QRandomGenerator random(23);
    for (int i = 0; i < 6; ++i) {
        const qint64 delay = random.bounded(fullMicroseconds);
        pid = SaveInChild(*f, 0, pipeFds[1]);
        usleep(useconds_t(delay));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const Tables now = Snapshot();
        EXPECT_TRUE(now == before || now == after) << "killed after " << delay << " µs";
        if (now != before)
            restore();
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
    sqlite3_close(saved);
}

} // namespace
