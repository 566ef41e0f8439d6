// What a screen read of the stored rows its save will replace or mark: the queries it read them
// with and a fingerprint of each answer (every column of every row, NULL told from an empty
// text, in the query's order). The save takes the fingerprints again inside its write
// transaction, where no other workstation can write in between; where an answer differs, the
// rows changed since the screen read them (a row added, removed or updated elsewhere) and the
// save stores nothing: Verify raises the program's own error naming whose rows they are, the
// caller rolls back and reports it, and the clerk re-opens the screen.
//
// A query given a key field is fingerprinted per value of that field (the rows of many keys in
// one statement); a key without rows has the empty fingerprint.
#pragma once

#include "platform/db/RowPrint.h"
#include "platform/runtime/TextIndex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

class Connection;

class clsReadStamp {
public:
    // A fingerprint of rows: 16 bytes, compared for equality only; the empty (zero) one for no
    // rows.
    using Print = RowPrint;
    // The fingerprints of the rows the query answers now: one under "" without a key field,
    // else one per value of the key field among the rows.
    static QHash<QString, Print> Fingerprints(Connection *conn, const QString &sql,
                                              const QString &keyField = QString());

    // The refusal of a save over rows that changed since they were read: whose names them
    // ("顧客 00000007-1（山田 太郎）"), redo says what the clerk does now.
    static QString ChangedText(const QString &whose,
                               const QString &redo = QStringLiteral("画面を開き直してから入力し直してください。"));

    // Reads the query's rows now and keeps what they hold.
    void Take(Connection *conn, const QString &sql, const QString &keyField = QString());
    // The rows of many keys (a list's rows): sql holds "%1" where the quoted keys go, as in
    // "... WHERE [見積ID] IN (%1) ORDER BY ..."; read a few hundred keys a statement. Such a
    // read is compared and taken again for the keys asked for only. Taken again with the same
    // query (a list read a window at a time), the keys join those taken before.
    void TakeKeys(Connection *conn, const QString &sql, const QString &keyField, const QStringList &keys);
    // The same read of many keys where the caller has fingerprinted the rows as it read them for
    // its own use (a list that steps the same rows anyway): prints[i] is keys[i]'s, its rows as
    // the query answers them fed in their order (RowReader::AddRowTo over every column of the
    // query's table, each row ended into the print), the empty print for a key without rows. The
    // save compares them with what the query answers then.
    void TakeKeyPrints(const QString &sql, const QString &keyField, const QStringList &keys,
                       std::span<const Print> prints);
    // Forgets every query (a screen that shows nothing stored yet).
    void Clear();
    bool IsEmpty() const { return m_reads.isEmpty(); }
    // Whether the stamp took the query sql whole (Take): a store over one record asks whether its
    // stamp read that record, not another's.
    bool Took(const QString &sql) const;

    // The keys ("" for a query without a key field) whose rows differ now from what was taken,
    // in the order the queries were taken; none when nothing changed.
    QStringList ChangedKeys(Connection *conn) const;
    // The same over the given keys of the reads of many keys.
    QStringList ChangedKeys(Connection *conn, const QStringList &keys) const;
    // A store or delete over stored rows is checked against the stamp the screen took as it read
    // them. A stamp that took no query checks nothing another workstation did: the caller never
    // read the rows it writes over (the program's own fault, never the clerk's), so the write is
    // refused before anything goes, naming whose rows they are.
    //
    // Raises error 0x80040201 with UnreadText(whose) when the stamp took no query, else with
    // ChangedText(whose) when any rows changed since: the check of a store over stored rows.
    void Verify(Connection *conn, const QString &whose) const;
    // The same before a delete of stored rows, a stamp that took no query refused with
    // DeleteUnreadText(whose).
    void VerifyBeforeDelete(Connection *conn, const QString &whose) const;
    // Raises error 0x80040201 with UnreadText(whose, redo) when the stamp took no query: for a
    // store that compares the keys it writes itself (ChangedKeys), called for stored rows only (a
    // new row has nothing to have been read).
    void RequireRead(const QString &whose,
                     const QString &redo = QStringLiteral("画面を開き直してから入力し直してください。")) const;
    static QString UnreadText(const QString &whose,
                              const QString &redo = QStringLiteral("画面を開き直してから入力し直してください。"));
    static QString DeleteUnreadText(const QString &whose);
    // Takes every query again: what the screen's own save left is what it read from now on.
    void Renew(Connection *conn);
    // The same for the given keys of every read with a key field (a list's own save of some of
    // its rows): the other keys keep what was taken, so a change made elsewhere to them is still
    // seen.
    void Renew(Connection *conn, const QStringList &keys);

private:
    struct Read {
        QString Sql;
        QString KeyField;
        bool ManyKeys = false;
        QHash<QString, Print> Prints; // a whole read's, by key
        std::vector<Print> BySlot;    // a read of many keys', by the key's slot (empty past the end)
    };
    // Keys made ready for the statements of a read of many keys (KeyPrints); without stated,
    // the keys alone (for prints the caller made).
    struct KeyBatch;
    static std::shared_ptr<KeyBatch> MakeBatch(const QStringList &keys, bool stated = true);
    static void AddStatements(KeyBatch &batch);
    // The batch of keys, the one made last when keys is the same list (a list's window taken by
    // one query after another), with each key's slot.
    // stated: with the statements that read the keys' rows (not for prints the caller made).
    const KeyBatch &TakenBatch(const QStringList &keys, bool stated = true);
    // The read of many keys of this query, made when it is the first.
    Read &ReadOfKeys(const QString &sql, const QString &keyField);
    // The fingerprints of the batch's keys' rows through the read's query of many keys, in the
    // order of the keys: empty where a key has no rows.
    static std::vector<Print> KeyPrints(Connection *conn, const Read &read, const KeyBatch &batch);
    QStringList Changed(Connection *conn, const QStringList *keys) const;
    QList<Read> m_reads;
    // The slot of each key a read of many keys took (its place in every such read's BySlot): the
    // keys numbered in the order first met.
    TextIndex m_slots;
    std::shared_ptr<KeyBatch> m_batch;
};
