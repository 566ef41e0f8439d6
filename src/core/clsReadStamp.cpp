#include "core/clsReadStamp.h"

#include "core/basDataAccess.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/InsertNew.h"

#include <QSet>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace clsReadStamp_detail {

const QString kSource = QStringLiteral("clsReadStamp");
// How many keys one statement of a read of many keys names.
constexpr qsizetype kKeysPerStatement = 500;

// Feeds each row of the query to the print find(key) answers for the UTF-8 of the row's value of
// the key field (as a record set's field gives it); find answers null for rows that are not
// fingerprinted. find is asked again only where the key's bytes change from one row to the next,
// and may then invalidate the print it gave before. Without a key field every row goes to whole.
template <class Find>
void FeedRows(Connection *conn, const QString &sql, const QString &keyField, clsReadStamp::Print *whole, Find find)
{
    RowReader rows = DataAccess::OpenRows(conn, sql);
    const int key = keyField.isEmpty() ? -1 : rows.FieldIndex(keyField);
    if (!keyField.isEmpty() && key < 0)
        DataAccess::RaiseError(keyField + QStringLiteral("が読み込んだ列にありません。"), kSource);
    // The rows of one key mostly follow each other: its print is kept at hand while the key's
    // stored bytes stay the same.
    clsReadStamp::Print *print = whole;
    bool found = key < 0;
    QByteArray last;
    QByteArray asText;
    while (rows.Next()) {
        RowPrint::Row row;
        QByteArrayView stored = rows.AddRowTo(row, key);
        if (key >= 0) {
            if (stored.isEmpty()) {
                // A number, NULL or an empty text: its text as the field gives it.
                asText = rows.Value(key).toUtf8();
                stored = asText;
            }
            if (!found || stored.size() != last.size() ||
                std::memcmp(stored.data(), last.constData(), size_t(stored.size())) != 0) {
                last.resize(stored.size());
                if (!stored.isEmpty())
                    std::memcpy(last.data(), stored.data(), size_t(stored.size()));
                print = find(stored);
                found = true;
            }
        }
        if (print)
            row.End(*print);
    }
}

} // namespace clsReadStamp_detail

QHash<QString, clsReadStamp::Print> clsReadStamp::Fingerprints(Connection *conn, const QString &sql,
                                                               const QString &keyField)
{
    QHash<QString, Print> prints;
    Print *whole = keyField.isEmpty() ? &prints[QString()] : nullptr;
    clsReadStamp_detail::FeedRows(conn, sql, keyField, whole, [&prints](QByteArrayView key) {
        return &prints[QString::fromUtf8(key.data(), key.size())];
    });
    return prints;
}

QString clsReadStamp::ChangedText(const QString &whose, const QString &redo)
{
    return whose + QStringLiteral("は、この画面で読み込んだ後にほかの画面または端末で変更されています。\r\n") +
           QStringLiteral("上書きしないよう、何も保存していません。\r\n") + redo;
}

void clsReadStamp::Take(Connection *conn, const QString &sql, const QString &keyField)
{
    m_reads.append({sql, keyField, false, Fingerprints(conn, sql, keyField), {}});
}

struct clsReadStamp::KeyBatch {
    // One statement's keys: their quoted list, and their UTF-8 side by side in one buffer, sorted
    // to be found by the bytes of a row's key; a key asked for twice has one print.
    struct Asked {
        qsizetype At;
        qsizetype Size;
        qsizetype Index; // in the statement's keys
        qsizetype Slot;  // where its print is made: the index of the first of equal keys
    };
    struct Statement {
        qsizetype From = 0;
        qsizetype Count = 0;
        QString Quoted;
        QByteArray Utf8;
        std::vector<Asked> Sorted;
        std::vector<qsizetype> SlotOf; // each key's Slot, in the order of the keys
        QByteArrayView Bytes(const Asked &a) const { return QByteArrayView(Utf8.constData() + a.At, a.Size); }
        // The place of the print of the key of these bytes; -1 for a key not asked for. Rows
        // mostly come in the order of their keys: the key after the one found last is tried
        // first.
        qsizetype Find(QByteArrayView key, size_t &next) const
        {
            auto it = next < Sorted.size() && Same(Bytes(Sorted[next]), key)
                          ? Sorted.begin() + qsizetype(next)
                          : std::lower_bound(Sorted.begin(), Sorted.end(), key,
                                             [this](const Asked &a, QByteArrayView k) { return Before(Bytes(a), k); });
            if (it == Sorted.end() || !Same(Bytes(*it), key))
                return -1;
            next = size_t(it - Sorted.begin()) + 1;
            return it->Slot;
        }
    };
    static bool Before(QByteArrayView a, QByteArrayView b)
    {
        const int order = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
        return order < 0 || (order == 0 && a.size() < b.size());
    }
    static bool Same(QByteArrayView a, QByteArrayView b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
    }

    QStringList Keys;    // as asked: the list itself, shared
    bool Stated = false; // Statements made (not for prints the caller made)
    std::vector<Statement> Statements;
    std::vector<qsizetype> Slots; // each key's slot in the stamp that took them
};

std::shared_ptr<clsReadStamp::KeyBatch> clsReadStamp::MakeBatch(const QStringList &keys, bool stated)
{
    auto batch = std::make_shared<KeyBatch>();
    batch->Keys = keys;
    if (stated)
        AddStatements(*batch);
    return batch;
}

void clsReadStamp::AddStatements(KeyBatch &batch)
{
    const QStringList &keys = batch.Keys;
    batch.Stated = true;
    for (qsizetype from = 0; from < keys.size(); from += clsReadStamp_detail::kKeysPerStatement) {
        KeyBatch::Statement &st = batch.Statements.emplace_back();
        st.From = from;
        st.Count = std::min(clsReadStamp_detail::kKeysPerStatement, keys.size() - from);
        for (qsizetype i = 0; i < st.Count; ++i) {
            const QString &key = keys.at(from + i);
            if (i > 0)
                st.Quoted += QLatin1Char(',');
            DataAccess::AppendQuoted(st.Quoted, key);
            const qsizetype at = st.Utf8.size();
            st.Utf8 += key.toUtf8();
            st.Sorted.push_back({at, st.Utf8.size() - at, i, i});
        }
        std::sort(st.Sorted.begin(), st.Sorted.end(), [&st](const KeyBatch::Asked &a, const KeyBatch::Asked &b) {
            return KeyBatch::Before(st.Bytes(a), st.Bytes(b));
        });
        st.SlotOf.assign(size_t(st.Count), 0);
        for (size_t j = 0; j < st.Sorted.size(); ++j) {
            if (j > 0 && KeyBatch::Same(st.Bytes(st.Sorted[j]), st.Bytes(st.Sorted[j - 1])))
                st.Sorted[j].Slot = st.Sorted[j - 1].Slot;
            st.SlotOf[size_t(st.Sorted[j].Index)] = st.Sorted[j].Slot;
        }
    }
}

const clsReadStamp::KeyBatch &clsReadStamp::TakenBatch(const QStringList &keys, bool stated)
{
    // The same list (not merely equal keys): its data is shared with the batch's copy.
    if (m_batch && m_batch->Keys.size() == keys.size() && m_batch->Keys.constData() == keys.constData()) {
        if (stated && !m_batch->Stated)
            AddStatements(*m_batch);
        return *m_batch;
    }
    m_batch = MakeBatch(keys, stated);
    m_batch->Slots.reserve(size_t(keys.size()));
    for (const QString &key : keys)
        m_batch->Slots.push_back(m_slots.FindOrAdd(key));
    return *m_batch;
}

std::vector<clsReadStamp::Print> clsReadStamp::KeyPrints(Connection *conn, const Read &read, const KeyBatch &batch)
{
    std::vector<Print> prints(size_t(batch.Keys.size()));
    std::vector<Print> made;
    for (const KeyBatch::Statement &st : batch.Statements) {
        made.assign(size_t(st.Count), Print());
        size_t next = 0;
        clsReadStamp_detail::FeedRows(conn, read.Sql.arg(st.Quoted), read.KeyField, nullptr,
                                      [&](QByteArrayView key) -> Print * {
                                          const qsizetype slot = st.Find(key, next);
                                          return slot < 0 ? nullptr : &made[size_t(slot)];
                                      });
        for (qsizetype i = 0; i < st.Count; ++i)
            prints[size_t(st.From + i)] = made[size_t(st.SlotOf[size_t(i)])];
    }
    return prints;
}

namespace clsReadStamp_detail {

// Stores prints (in the order of the batch's keys) at the keys' slots: what was there before
// goes.
template <class Batch>
void Store(std::vector<RowPrint> &bySlot, const Batch &batch, std::span<const RowPrint> prints)
{
    for (size_t i = 0; i < prints.size(); ++i) {
        const auto slot = size_t(batch.Slots[i]);
        if (slot >= bySlot.size())
            bySlot.resize(slot + 1 + slot / 2);
        bySlot[slot] = prints[i];
    }
}

} // namespace clsReadStamp_detail

clsReadStamp::Read &clsReadStamp::ReadOfKeys(const QString &sql, const QString &keyField)
{
    for (Read &taken : m_reads)
        if (taken.ManyKeys && taken.Sql == sql && taken.KeyField == keyField)
            return taken;
    return m_reads.emplace_back(Read{sql, keyField, true, {}, {}});
}

void clsReadStamp::TakeKeys(Connection *conn, const QString &sql, const QString &keyField, const QStringList &keys)
{
    Read &into = ReadOfKeys(sql, keyField);
    const KeyBatch &batch = TakenBatch(keys);
    clsReadStamp_detail::Store(into.BySlot, batch, KeyPrints(conn, into, batch));
}

void clsReadStamp::TakeKeyPrints(const QString &sql, const QString &keyField, const QStringList &keys,
                                 std::span<const Print> prints)
{
    if (prints.size() != size_t(keys.size()))
        DataAccess::RaiseError(QStringLiteral("読み込んだ行と指紋の数が合いません。"), clsReadStamp_detail::kSource);
    Read &into = ReadOfKeys(sql, keyField);
    clsReadStamp_detail::Store(into.BySlot, TakenBatch(keys, false), prints);
}

void clsReadStamp::Clear()
{
    m_reads.clear();
    m_slots.Clear();
    m_batch.reset();
}

bool clsReadStamp::Took(const QString &sql) const
{
    return std::any_of(m_reads.cbegin(), m_reads.cend(),
                       [&sql](const Read &read) { return !read.ManyKeys && read.Sql == sql; });
}

QStringList clsReadStamp::Changed(Connection *conn, const QStringList *keys) const
{
    QStringList changed;
    // Each key once, in the order met: a save after another terminal changed thousands of the
    // rows read is told them without comparing every key with every other.
    QSet<QString> noted;
    const auto note = [&](const QString &key) {
        if (InsertNew(noted, key))
            changed << key;
    };
    std::shared_ptr<KeyBatch> batch;
    for (const Read &read : m_reads) {
        if (read.ManyKeys) {
            if (!keys)
                continue;
            if (!batch)
                batch = MakeBatch(*keys);
            const std::vector<Print> now = KeyPrints(conn, read, *batch);
            for (qsizetype i = 0; i < keys->size(); ++i) {
                const auto slot = size_t(m_slots.Find(keys->at(i)));
                const Print was = slot < read.BySlot.size() ? read.BySlot[slot] : Print();
                if (was != now[size_t(i)])
                    note(keys->at(i));
            }
            continue;
        }
        const QHash<QString, Print> now = Fingerprints(conn, read.Sql, read.KeyField);
        QSet<QString> all(read.Prints.keyBegin(), read.Prints.keyEnd());
        for (auto it = now.keyBegin(); it != now.keyEnd(); ++it)
            all.insert(*it);
        QStringList candidates(all.cbegin(), all.cend());
        candidates.sort();
        for (const QString &k : candidates)
            if (read.Prints.value(k) != now.value(k))
                note(k);
    }
    return changed;
}

QStringList clsReadStamp::ChangedKeys(Connection *conn) const { return Changed(conn, nullptr); }

QStringList clsReadStamp::ChangedKeys(Connection *conn, const QStringList &keys) const { return Changed(conn, &keys); }

void clsReadStamp::Verify(Connection *conn, const QString &whose) const
{
    RequireRead(whose);
    if (!ChangedKeys(conn).isEmpty())
        DataAccess::RaiseError(ChangedText(whose), clsReadStamp_detail::kSource);
}

void clsReadStamp::VerifyBeforeDelete(Connection *conn, const QString &whose) const
{
    if (IsEmpty())
        DataAccess::RaiseError(DeleteUnreadText(whose), clsReadStamp_detail::kSource);
    Verify(conn, whose);
}

void clsReadStamp::RequireRead(const QString &whose, const QString &redo) const
{
    if (IsEmpty())
        DataAccess::RaiseError(UnreadText(whose, redo), clsReadStamp_detail::kSource);
}

namespace clsReadStamp_detail {

QString UnreadText(const QString &whose, const QString &nothing, const QString &redo)
{
    return whose + QStringLiteral("は、この画面で読み込んでいないため、") + nothing + QStringLiteral("\r\n") + redo;
}

} // namespace clsReadStamp_detail

QString clsReadStamp::UnreadText(const QString &whose, const QString &redo)
{
    return clsReadStamp_detail::UnreadText(whose, QStringLiteral("何も保存していません。"), redo);
}

QString clsReadStamp::DeleteUnreadText(const QString &whose)
{
    return clsReadStamp_detail::UnreadText(whose, QStringLiteral("何も削除していません。"),
                                           QStringLiteral("画面を開き直してから削除してください。"));
}

void clsReadStamp::Renew(Connection *conn)
{
    for (Read &read : m_reads)
        if (!read.ManyKeys)
            read.Prints = Fingerprints(conn, read.Sql, read.KeyField);
}

void clsReadStamp::Renew(Connection *conn, const QStringList &keys)
{
    const KeyBatch *batch = nullptr;
    for (Read &read : m_reads) {
        if (read.KeyField.isEmpty())
            continue;
        if (read.ManyKeys) {
            if (!batch)
                batch = &TakenBatch(keys);
            clsReadStamp_detail::Store(read.BySlot, *batch, KeyPrints(conn, read, *batch));
            continue;
        }
        const QHash<QString, Print> now = Fingerprints(conn, read.Sql, read.KeyField);
        for (const QString &key : keys)
            read.Prints.insert(key, now.value(key));
    }
}
