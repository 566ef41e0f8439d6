// The questions of a save are asked before its write transaction, never while it holds the
// database: a clerk who leaves a question on screen must not stop every other workstation's
// saving.
//
// A save runs its writes through SaveTransaction. A step that reaches a question asks it through
// SaveQuestion: inside SaveTransaction, a question not answered yet ends the attempt (rolled
// back before anything is said), is asked with no transaction open, and the save begins again
// from its first step with the answer at hand; the checks of what the screen read run again too.
// An answer holds only over what it was given on (its basis: the stored values the question
// showed or weighed): when the basis differs at the next attempt, another workstation changed
// those rows in between, and the save stores nothing and says so (the program's own error with
// clsReadStamp::ChangedText). So does an answer the next attempt no longer reaches (the rows the
// question was about changed so that it does not come up): what the save would store then was
// never asked about. Outside SaveTransaction a question is asked at once.
// A question reached is asked even when a step between the body and SaveQuestion catches
// everything: the transaction keeps the question itself and ends the attempt whatever the body
// does after it (returns, fails, reaches another question).
#pragma once

#include <QString>
#include <functional>
#include <source_location>

class Connection;

// The answer to a question of a save. key names the question within the save (one key, one
// answer), basis what the answer depends on, whose how a refusal names those rows, ask asks it
// (the message's answer: vbYes, a dialog's choice...).
int SaveQuestion(const QString &key, const QString &basis, const QString &whose, const std::function<int()> &ask);

// Runs body in one write transaction on conn: committed when it returns true, rolled back when it
// returns false or fails (the failure goes on after the rollback). A question body reaches is
// asked as above between attempts; asking(true) is called before a question and asking(false)
// after it (the busy pointer off meanwhile). True when committed. where names the save (the
// transaction's beginner) for a write watch.
bool SaveTransaction(Connection *conn, const std::function<bool()> &body, const std::function<void(bool)> &asking = {},
                     std::source_location where = std::source_location::current());
