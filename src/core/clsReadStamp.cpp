#include "core/clsReadStamp.h"

#include "core/basDataAccess.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QSet>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

const QString kSource = QStringLiteral("clsReadStamp");
// How many keys one statement of a read of many keys names.
constexpr qsizetype kKeysPerStatement = 500;

// A fingerprint of rows in their order: two 64-bit hashes of different seeds over each row's
// bytes, each row's hash seeded by the rows before it, so that a row changed, added, removed or
// moved changes it. It tells rows apart, as a checksum does; it need not withstand anyone
// making rows to collide on purpose, and is several times quicker than a cryptographic hash
// over the many thousand rows of a long list.
class RowsPrint {
public:
    void AddRow(const QByteArray &row)
    {
        m_a = Hash(row, m_a);
        m_b = Hash(row, m_b ^ kSecondLane);
    }
    QByteArray Result() const
    {
        QByteArray print(2 * sizeof(uint64_t), Qt::Uninitialized);
        std::memcpy(print.data(), &m_a, sizeof m_a);
        std::memcpy(print.data() + sizeof m_a, &m_b, sizeof m_b);
        return print;
    }

private:
    static constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                              kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;
    static constexpr uint64_t kSecondLane = 0x5851F42D4C957F2Dull;
    static uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
    static uint64_t Word(const char *p)
    {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static uint64_t Round(uint64_t acc, uint64_t input) { return Rotl(acc + input * kP2, 31) * kP1; }
    static uint64_t Merge(uint64_t acc, uint64_t v) { return (acc ^ Round(0, v)) * kP1 + kP4; }
    // A 64-bit hash of the bytes: four lanes over 32 bytes at a time, then the rest word by word
    // and byte by byte, and a final mix that spreads every bit over the whole.
    static uint64_t Hash(const QByteArray &bytes, uint64_t seed)
    {
        const char *p = bytes.constData();
        const char *const end = p + bytes.size();
        uint64_t h;
        if (bytes.size() >= 32) {
            uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
            for (; p + 32 <= end; p += 32) {
                v1 = Round(v1, Word(p));
                v2 = Round(v2, Word(p + 8));
                v3 = Round(v3, Word(p + 16));
                v4 = Round(v4, Word(p + 24));
            }
            h = Rotl(v1, 1) + Rotl(v2, 7) + Rotl(v3, 12) + Rotl(v4, 18);
            h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
        } else {
            h = seed + kP5;
        }
        h += uint64_t(bytes.size());
        for (; p + 8 <= end; p += 8)
            h = Rotl(h ^ Round(0, Word(p)), 27) * kP1 + kP4;
        for (; p < end; ++p)
            h = Rotl(h ^ (uint64_t(uint8_t(*p)) * kP5), 11) * kP1;
        h ^= h >> 33;
        h *= kP2;
        h ^= h >> 29;
        h *= kP3;
        return h ^ (h >> 32);
    }
    uint64_t m_a = 0;
    uint64_t m_b = 0;
};

} // namespace

QHash<QString, QByteArray> clsReadStamp::Fingerprints(Connection *conn, const QString &sql, const QString &keyField)
{
    std::unordered_map<QString, RowsPrint> hashes;
    RowReader rows = DataAccess::OpenRows(conn, sql);
    const int key = keyField.isEmpty() ? -1 : rows.FieldIndex(keyField);
    if (!keyField.isEmpty() && key < 0)
        DataAccess::RaiseError(keyField + QStringLiteral("が読み込んだ列にありません。"), kSource);
    QHash<QString, QByteArray> prints;
    if (key < 0)
        prints.insert(QString(), QByteArray());
    // The rows of one key mostly follow each other: its hash is kept at hand.
    QString lastKey;
    RowsPrint *h = nullptr;
    QByteArray row;
    while (rows.Next()) {
        const QString k = key < 0 ? QString() : rows.Value(key, lastKey);
        if (!h || k != lastKey) {
            h = &hashes[k];
            lastKey = k;
        }
        // Every field as stored, read straight from the statement; then the end of the row.
        row.resize(0);
        rows.AppendRow(row);
        row.append(char(-2));
        h->AddRow(row);
    }
    prints.reserve(qsizetype(hashes.size()) + prints.size());
    for (const auto &[k, made] : hashes)
        prints.insert(k, made.Result());
    return prints;
}

QString clsReadStamp::ChangedText(const QString &whose, const QString &redo)
{
    return whose + QStringLiteral("は、この画面で読み込んだ後にほかの画面または端末で変更されています。\r\n") +
           QStringLiteral("上書きしないよう、何も保存していません。\r\n") + redo;
}

void clsReadStamp::Take(Connection *conn, const QString &sql, const QString &keyField)
{
    m_reads.append({sql, keyField, false, Fingerprints(conn, sql, keyField)});
}

QHash<QString, QByteArray> clsReadStamp::KeyPrints(Connection *conn, const Read &read, const QStringList &keys)
{
    QHash<QString, QByteArray> prints;
    for (qsizetype from = 0; from < keys.size(); from += kKeysPerStatement) {
        QStringList quoted;
        for (const QString &key : keys.mid(from, kKeysPerStatement))
            quoted << DataAccess::Quoted(key);
        prints.insert(Fingerprints(conn, read.Sql.arg(quoted.join(QLatin1Char(','))), read.KeyField));
    }
    return prints;
}

void clsReadStamp::TakeKeys(Connection *conn, const QString &sql, const QString &keyField, const QStringList &keys)
{
    Read read{sql, keyField, true, {}};
    QHash<QString, QByteArray> prints = KeyPrints(conn, read, keys);
    Read *into = nullptr;
    for (Read &taken : m_reads)
        if (taken.ManyKeys && taken.Sql == sql && taken.KeyField == keyField)
            into = &taken;
    if (!into)
        into = &m_reads.emplace_back(std::move(read));
    // A key without rows reads as the empty fingerprint, as it will when compared.
    for (const QString &key : keys)
        into->Prints.insert(key, prints.value(key));
}

QStringList clsReadStamp::Changed(Connection *conn, const QStringList *keys) const
{
    QStringList changed;
    for (const Read &read : m_reads) {
        if (read.ManyKeys && !keys)
            continue;
        const QHash<QString, QByteArray> now =
            read.ManyKeys ? KeyPrints(conn, read, *keys) : Fingerprints(conn, read.Sql, read.KeyField);
        QStringList candidates;
        if (read.ManyKeys) {
            candidates = *keys;
        } else {
            QSet<QString> all(read.Prints.keyBegin(), read.Prints.keyEnd());
            for (auto it = now.keyBegin(); it != now.keyEnd(); ++it)
                all.insert(*it);
            candidates = QStringList(all.cbegin(), all.cend());
            candidates.sort();
        }
        for (const QString &k : candidates)
            if (read.Prints.value(k) != now.value(k) && !changed.contains(k))
                changed << k;
    }
    return changed;
}

QStringList clsReadStamp::ChangedKeys(Connection *conn) const { return Changed(conn, nullptr); }

QStringList clsReadStamp::ChangedKeys(Connection *conn, const QStringList &keys) const { return Changed(conn, &keys); }

void clsReadStamp::Verify(Connection *conn, const QString &whose) const
{
    if (!ChangedKeys(conn).isEmpty())
        DataAccess::RaiseError(ChangedText(whose), kSource);
}

void clsReadStamp::Renew(Connection *conn)
{
    for (Read &read : m_reads)
        if (!read.ManyKeys)
            read.Prints = Fingerprints(conn, read.Sql, read.KeyField);
}

void clsReadStamp::Renew(Connection *conn, const QStringList &keys)
{
    for (Read &read : m_reads) {
        if (read.KeyField.isEmpty())
            continue;
        const QHash<QString, QByteArray> now =
            read.ManyKeys ? KeyPrints(conn, read, keys) : Fingerprints(conn, read.Sql, read.KeyField);
        for (const QString &key : keys)
            read.Prints.insert(key, now.value(key));
    }
}
