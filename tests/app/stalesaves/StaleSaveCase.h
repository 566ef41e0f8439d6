// Every screen that writes, driven through one table: a case opens a screen and lets it read,
// another workstation writes to the same database file (a connection of its own), then the
// clerk's change is saved. Refused, nothing at all is stored (every table compared); with nothing
// written elsewhere, the same change is stored. A case is a row registered from any source of
// this folder (KELMORA_STALE_SAVE_CASE), so each screen's rows stand beside the code that drives
// it and one test program runs them all.
//
// An action that reads nothing it writes over (a maintenance task that rebuilds or replaces what
// it writes from what it reads at run time, a copy of the whole file) has a kept case instead
// (KELMORA_STALE_SAVE_KEPT_CASE): the screen opens and reads, the other workstation writes rows
// of the tables the action writes, the clerk runs the action, and the other workstation's rows
// are kept, or the action's result is made from them.
#pragma once

#include "platform/db/Connection.h"
#include "support/app/AppFixture.h"

#include <QMap>
#include <QSet>
#include <QAbstractButton>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The fixture the cases drive the screens with: the application started on a database made from
// the installed script (AppFixture), with its tools opened up for the rows.
class StaleSaveFixture : public AppFixture {
public:
    using AppFixture::Conn;
    using AppFixture::DbPath;
    using AppFixture::DefaultIniText;
    using AppFixture::Folder;
    using AppFixture::Msgs;
    using AppFixture::WriteIni;
    // Runs statements on the program's own connection (seeding before the screen opens).
    void Exec(const QStringList &statements);
    // The first column of the first row of a query, "" for none or NULL.
    QString One(const QString &sql);
};

// What a case's save is expected to end in.
enum class StaleSaveOutcome {
    Refused, // rows changed elsewhere since the read: the refusal, nothing stored
    Stored,  // nothing changed elsewhere: the save stores the change
    Kept,    // an action that reads nothing it writes over: rows changed elsewhere are kept
};

// One screen as a case drives it. An object lives for one run of one case.
class StaleSaveScreen {
public:
    virtual ~StaleSaveScreen() = default;
    // The user action the save runs, as the connection's write watch names it: the function that
    // begins its transaction ("frmMasterList::WriteRows"). Known before the screen opens.
    virtual QString Action() const = 0;
    // Seeds what the screen shows (through fx), opens it and lets it read.
    virtual void Open(StaleSaveFixture &fx) = 0;
    // Before a refused save: the clerk types something the refusal does not concern (another
    // row, the new-entry row, another box) and leaves it unsaved.
    virtual void TypeAside(StaleSaveFixture &fx) = 0;
    // The clerk's change and the save. The screen's own questions and its closing message are
    // queued here on fx.Msgs(); for Refused, the refusal (refusal, usually 901) is queued where the
    // screen shows it, and nothing after it.
    virtual void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) = 0;
    // After the refusal: what TypeAside typed is still there, typed and marked as changed, and so
    // is the refused change itself (a refusal never reads the screen's rows again).
    virtual void ExpectTypingKept(StaleSaveFixture &fx) = 0;
    // For a kept case, after the action: what the other workstation wrote is still there (read:
    // the database when the screen had read it, left: as the other workstation left it). By
    // default every row line the other workstation changed is as it left it, but in the tables
    // the action replaces by design (Replaced): the test fails on every line LinesNotKept names
    // in the database as it is now.
    virtual void ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left);
    // Whether the action writes rows through statements (a copy of the whole file writes none:
    // the write watch is told of the file, "*").
    virtual bool WritesRows() const { return true; }
    // The tables the action replaces whole by design, from what it reads at run time (a list
    // rebuilt from the price tables, the postal dictionary from its source): rows another
    // workstation wrote there are not kept, and the checks take the tables as looked at.
    virtual QStringList Replaced() const { return {}; }
};

// A screen of a kept case: nothing typed aside; Run is the clerk's action with its messages
// queued on fx.Msgs().
class KeptScreen : public StaleSaveScreen {
public:
    void TypeAside(StaleSaveFixture &) override {}
    void ExpectTypingKept(StaleSaveFixture &) override {}
    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome, int) override { Run(fx); }
    virtual void Run(StaleSaveFixture &fx) = 0;
};

// The close that saves through its question: the clerk closes the window with the change unsaved
// (its close box) and answers the save question (201, "<subject>は変更されています。保存しますか？")
// with yes, which runs the screen's own save. Queue the question first, then what the save says;
// then close (with the screen's close button where one is given): a refused save keeps the window
// open.
void ExpectSaveQuestion(StaleSaveFixture &fx, const QString &subject);
void CloseToSave(QWidget *form, StaleSaveOutcome outcome, QAbstractButton *closeButton = nullptr);

// The row lines the other workstation changed (ChangedRowLines of read and left) that are not
// as it left them after the action: a line it added that is gone, a line it took away that is
// back. Lines of the tables named are left out (what the action replaces by design).
QStringList LinesNotKept(const QString &read, const QString &left, const QString &after,
                         const QStringList &replacedTables = {});

struct StaleSaveCase {
    std::string Name; // the test's name: letters, digits, '_'
    std::function<std::unique_ptr<StaleSaveScreen>()> Make;
    QStringList Elsewhere; // written by the other workstation
    int Refusal = 901;     // the message of the refused save
    std::string File = {}; // the case file that registers it ("LedgerCases"), as the registry names it
};

// A failing case is named by its name, not by its bytes.
inline void PrintTo(const StaleSaveCase &c, std::ostream *os) { *os << c.Name; }

// The cases, registered from the source file (__FILE__) that holds them.
std::vector<StaleSaveCase> &StaleSaveCases();
bool RegisterStaleSaveCase(StaleSaveCase c, const char *file);
// The kept cases, and every case of either table.
std::vector<StaleSaveCase> &KeptCases();
bool RegisterKeptCase(StaleSaveCase c, const char *file);
std::vector<StaleSaveCase> EveryStaleSaveCase();

// A screen's cases by their name's first part ("PrefectureList" of "PrefectureList_RowDeleted").
QString StaleSaveScreenOf(const StaleSaveCase &c);

// The tables each user action writes into the database file while the object lives, as the
// connection's write watch tells them (the action "" for a write outside any transaction; a copy
// of the whole file is no table).
class ActionWrites {
public:
    explicit ActionWrites(const QString &dbPath);
    ~ActionWrites();
    ActionWrites(const ActionWrites &) = delete;
    ActionWrites &operator=(const ActionWrites &) = delete;
    const QMap<QString, QSet<QString>> &Tables() const { return m_tables; }
    // Of those, per action, the tables its transaction's queries read before every write of them
    // (a number drawn inside the save, a master the save looks up what the clerk typed in).
    QMap<QString, QSet<QString>> ReadFirst() const;

private:
    QString m_file;
    QMap<QString, QSet<QString>> m_tables;
    QMap<QString, QSet<QString>> m_unread;
    std::function<void(const Connection::Write &)> m_before;
};

// The tables a case looks at: those its other workstation writes between the read and the save,
// and those its action replaces by design (Replaced).
QSet<QString> TablesLookedAt(const StaleSaveCase &c);

// What a run of a case of screen wrote and no case of that screen and action looks at
// (TablesLookedAt), nor the action read first inside its own transaction (readFirst, as
// ActionWrites saw it), one line per action: empty when every table written is looked at. A write
// outside any transaction is named too: no action stands behind it.
QStringList UnlookedWrites(const std::vector<StaleSaveCase> &cases, const QString &screen,
                           const QMap<QString, QSet<QString>> &written,
                           const QMap<QString, QSet<QString>> &readFirst = {});

#define KELMORA_STALE_SAVE_CONCAT2(a, b) a##b
#define KELMORA_STALE_SAVE_CONCAT(a, b) KELMORA_STALE_SAVE_CONCAT2(a, b)
// Registers the case when the test program starts: KELMORA_STALE_SAVE_CASE({"Name", make, {...}});
#define KELMORA_STALE_SAVE_CASE(...)                                                                                   \
    [[maybe_unused]] static const bool KELMORA_STALE_SAVE_CONCAT(kStaleSaveCase, __COUNTER__) =                        \
        RegisterStaleSaveCase(StaleSaveCase __VA_ARGS__, __FILE__)
// Registers a kept case: KELMORA_STALE_SAVE_KEPT_CASE({"Name", make, {...}});
#define KELMORA_STALE_SAVE_KEPT_CASE(...)                                                                              \
    [[maybe_unused]] static const bool KELMORA_STALE_SAVE_CONCAT(kStaleSaveKeptCase, __COUNTER__) =                    \
        RegisterKeptCase(StaleSaveCase __VA_ARGS__, __FILE__)
