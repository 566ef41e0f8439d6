// Every screen that writes, driven through one table: a case opens a screen and lets it read,
// another workstation writes to the same database file (a connection of its own), then the
// clerk's change is saved. Refused, nothing at all is stored (every table compared); with nothing
// written elsewhere, the same change is stored. A case is a row registered from any source of
// this folder (KELMORA_STALE_SAVE_CASE), so each screen's rows stand beside the code that drives
// it and one test program runs them all.
#pragma once

#include "support/app/AppFixture.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Connection;

// The fixture the cases drive the screens with: the application started on a database made from
// the installed script (AppFixture), with its tools opened up for the rows.
class StaleSaveFixture : public AppFixture {
public:
    using AppFixture::Conn;
    using AppFixture::DbPath;
    using AppFixture::Msgs;
    // Runs statements on the program's own connection (seeding before the screen opens).
    void Exec(const QStringList &statements);
    // The first column of the first row of a query, "" for none or NULL.
    QString One(const QString &sql);
};

// What a case's save is expected to end in.
enum class StaleSaveOutcome {
    Refused, // rows changed elsewhere since the read: the refusal, nothing stored
    Stored,  // nothing changed elsewhere: the save stores the change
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
};

struct StaleSaveCase {
    std::string Name; // the test's name: letters, digits, '_'
    std::function<std::unique_ptr<StaleSaveScreen>()> Make;
    QStringList Elsewhere; // written by the other workstation
    int Refusal = 901;     // the message of the refused save
};

// A failing case is named by its name, not by its bytes.
inline void PrintTo(const StaleSaveCase &c, std::ostream *os) { *os << c.Name; }

std::vector<StaleSaveCase> &StaleSaveCases();
bool RegisterStaleSaveCase(StaleSaveCase c);

// A screen's cases by their name's first part ("PrefectureList" of "PrefectureList_RowDeleted").
QString StaleSaveScreenOf(const StaleSaveCase &c);

// The tables each user action writes into the database file while the object lives, as the
// connection's write watch tells them (the action "" for a write outside any transaction).
class ActionWrites {
public:
    explicit ActionWrites(const QString &dbPath);
    ~ActionWrites();
    ActionWrites(const ActionWrites &) = delete;
    ActionWrites &operator=(const ActionWrites &) = delete;
    const QMap<QString, QSet<QString>> &Tables() const { return m_tables; }

private:
    QString m_file;
    QMap<QString, QSet<QString>> m_tables;
};

// What a run of a case of screen wrote and no case of that screen and action looks at (no case
// has the other workstation write that table between the read and a save of that action), one
// line per action: empty when every table written is looked at. A write outside any transaction
// is named too: no action stands behind it.
QStringList UnlookedWrites(const std::vector<StaleSaveCase> &cases, const QString &screen,
                           const QMap<QString, QSet<QString>> &written);

#define KELMORA_STALE_SAVE_CONCAT2(a, b) a##b
#define KELMORA_STALE_SAVE_CONCAT(a, b) KELMORA_STALE_SAVE_CONCAT2(a, b)
// Registers the case when the test program starts: KELMORA_STALE_SAVE_CASE({"Name", make, {...}});
#define KELMORA_STALE_SAVE_CASE(...)                                                                                   \
    [[maybe_unused]] static const bool KELMORA_STALE_SAVE_CONCAT(kStaleSaveCase, __COUNTER__) =                        \
        RegisterStaleSaveCase(StaleSaveCase __VA_ARGS__)
