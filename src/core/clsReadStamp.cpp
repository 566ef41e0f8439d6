#include "core/clsReadStamp.h"

#include "core/basDataAccess.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QCryptographicHash>
#include <QSet>
#include <memory>
#include <unordered_map>

namespace {

const QString kSource = QStringLiteral("clsReadStamp");
// How many keys one statement of a read of many keys names.
constexpr qsizetype kKeysPerStatement = 500;

} // namespace

QHash<QString, QByteArray> clsReadStamp::Fingerprints(Connection *conn, const QString &sql, const QString &keyField)
{
    std::unordered_map<QString, std::unique_ptr<QCryptographicHash>> hashes;
    RowReader rows = DataAccess::OpenRows(conn, sql);
    const int key = keyField.isEmpty() ? -1 : rows.FieldIndex(keyField);
    if (!keyField.isEmpty() && key < 0)
        DataAccess::RaiseError(keyField + QStringLiteral("が読み込んだ列にありません。"), kSource);
    QHash<QString, QByteArray> prints;
    if (key < 0)
        prints.insert(QString(), QByteArray());
    // The rows of one key mostly follow each other: its hash is kept at hand.
    QString lastKey;
    QCryptographicHash *h = nullptr;
    QByteArray row;
    while (rows.Next()) {
        const QString k = key < 0 ? QString() : rows.Value(key, lastKey);
        if (!h || k != lastKey) {
            std::unique_ptr<QCryptographicHash> &made = hashes[k];
            if (!made)
                made = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
            h = made.get();
            lastKey = k;
        }
        // Every field as stored, hashed straight from the statement; then the end of the row,
        // so that no two different sets of rows run together into the same bytes.
        row.resize(0);
        rows.AppendRow(row);
        row.append(char(-2));
        h->addData(row);
    }
    for (const auto &[k, made] : hashes)
        prints.insert(k, made->result());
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
