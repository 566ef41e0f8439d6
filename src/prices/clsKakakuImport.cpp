#include "prices/clsKakakuImport.h"

#include "core/SharedInstances.h"
#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "prices/PriceTableRows.h"
#include "prices/clsKDBManager.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

const QString kSection = QStringLiteral("Kakaku");
// The counters of a file are 16-bit.
constexpr long kMaxCount = 32767;

void Log(const QString &text)
{
    if (gLogger)
        gLogger->WriteLog(text);
}

long Count16(long value)
{
    if (value > kMaxCount)
        AppError::RaiseOverflow();
    return value;
}

// A revision file's bytes cut into lines: CR LF or a lone CR ends a line, a lone LF stays in
// its line (no CP932 character has a CR or LF byte inside it). Bytes after the last line end
// make a last line of their own, taken like any other when its fields are complete.
struct FileLines {
    QByteArray Data;
    QList<std::pair<qsizetype, qsizetype>> Lines; // start and length of each line
};

FileLines ReadLines(const QString &path)
{
    // Only a regular file is read, without waiting: anything else under the name (a folder, a
    // named pipe, a link to one) is a file that cannot be read, named with what stands there.
    FileLines f;
    QString refusal;
    int err = 0;
    if (!FileSystem::ReadFileWhole(path, &f.Data, &refusal, &err)) {
        if (err == ENOENT)
            AppError::Raise(53, QString()); // "ファイルが見つかりません。"
        AppError::Raise(75, err == ELOOP ? refusal : QString());
    }
    const char *d = f.Data.constData();
    const qsizetype n = f.Data.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] != '\r')
            continue;
        f.Lines.append({start, i - start});
        if (i + 1 < n && d[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        f.Lines.append({start, n - start});
    return f;
}

// The fields of line i, double quotes removed; false when the line is not of the file's form
// (another number of fields, bytes that are not CP932).
bool SplitFields(const FileLines &f, qsizetype i, std::size_t count, QStringList &fields)
{
    const auto [start, length] = f.Lines.at(i);
    bool valid = true;
    const QString text = FromCp932(QByteArray::fromRawData(f.Data.constData() + start, length), &valid);
    if (!valid)
        return false;
    fields = text.split(QLatin1Char(','));
    if (std::size_t(fields.size()) != count)
        return false;
    for (QString &field : fields)
        field.remove(QLatin1Char('"'));
    return true;
}

// One revision file into its table of the archive, as the header says. Rec's fields in the
// order of the file's fields.
template <class Rec, class Mgr, std::size_t N>
bool ImportFile(clsPriceProgress &progress, Connection *archive, const QString &path, const QString &table,
                clsPriceProgress::Row row, Mgr &manager, QString Rec::*const (&fields)[N])
{
    long n = 0; // lines stored so far
    bool open = false;
    try {
        PriceRows::Require(archive)->BeginTrans();
        open = true;
        manager.DeleteAllData();
        Rec rec;
        Log(path + QStringLiteral(" Open"));
        Log(QStringLiteral("取り込み開始：") + table);

        const FileLines file = ReadLines(path);
        const long lines = Count16(file.Lines.size());
        int32_t own = 0;
        Shared<clsKDBManager>().TableCount(table + QStringLiteral("_個別"), own);
        const long total = Count16(lines + own);
        progress.ShowTotal(row, total);
        progress.Yield();

        QStringList values;
        for (qsizetype i = 0; i < file.Lines.size(); ++i) {
            ++n;
            if (!SplitFields(file, i, N, values)) {
                DataAccess::RollbackQuietly(archive);
                open = false;
                ShowMsg(902, QString::number(n) + QStringLiteral("行目のデータ形式が違います。処理を終了します。"));
                return false;
            }
            for (std::size_t k = 0; k < N; ++k)
                rec.*fields[k] = values.at(qsizetype(k));
            rec.AddDate = SystemClock::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            rec.UpdDate = rec.AddDate;
            rec.UpdUserNo = QString::number(gEditorNo);
            rec.UseFlg = QStringLiteral("0");
            manager.SaveInit(rec);
            progress.ShowCount(row, n);
            progress.ShowBar(row, double(n) / double(total));
            progress.Yield();
        }
        // With the own rows the table will hold once they are added back. A file without lines
        // and a table without own rows show 0／0 and a full bar.
        const long done = n + own;
        progress.ShowCount(row, done);
        progress.ShowBar(row, total > 0 ? double(done) / double(total) : 1.0);
        archive->CommitTrans();
        open = false;
        Log(QStringLiteral("取り込み終了：") + table + QStringLiteral(" ") + QString::number(done) +
            QStringLiteral("件"));
        return true;
    } catch (...) {
        if (open)
            DataAccess::RollbackQuietly(archive);
        QString description;
        long number = 0;
        CurrentErrorInfo(description, number);
        Log(description + QStringLiteral(" (") + QString::number(number) + QStringLiteral(")"));
        Log(QStringLiteral("取り込みエラー：") + path + QStringLiteral(" ") + QString::number(n) +
            QStringLiteral("行目"));
        ShowError();
        return false;
    }
}

// Binds the five price managers to the connection, in table order.
void BindManagers(Connection *conn)
{
    Shared<clsPriceItemManager>().Prepare(conn);
    Shared<clsPriceBaseManager>().Prepare(conn);
    Shared<clsPriceAddManager>().Prepare(conn);
    Shared<clsPriceElmtManager>().Prepare(conn);
    Shared<clsPricePartsManager>().Prepare(conn);
}

// Binds the five managers back to the working database: each one is tried, so none is left on
// the archive connection, which is about to close; the first failure is raised afterwards.
void BindBack(Connection *work)
{
    std::exception_ptr first;
    auto one = [&](auto &manager) {
        try {
            manager.Prepare(work);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    };
    one(Shared<clsPriceItemManager>());
    one(Shared<clsPriceBaseManager>());
    one(Shared<clsPriceAddManager>());
    one(Shared<clsPriceElmtManager>());
    one(Shared<clsPricePartsManager>());
    if (first)
        std::rethrow_exception(first);
}

// The file fields of each table, in file order.
QString clsPriceItem::*const kItemFields[] = {
    &clsPriceItem::ID, &clsPriceItem::Item, &clsPriceItem::PickKbn, &clsPriceItem::Name, &clsPriceItem::Form,
};
QString clsPriceBase::*const kBaseFields[] = {
    &clsPriceBase::ID,        &clsPriceBase::Seq,       &clsPriceBase::Item,      &clsPriceBase::PickKbn,
    &clsPriceBase::Name,      &clsPriceBase::Form,      &clsPriceBase::Apply,     &clsPriceBase::PickStyle,
    &clsPriceBase::NewPrice1, &clsPriceBase::NewPrice2, &clsPriceBase::NewPrice3, &clsPriceBase::OldPrice1,
    &clsPriceBase::OldPrice2, &clsPriceBase::OldPrice3,
};
QString clsPriceAdd::*const kAddFields[] = {
    &clsPriceAdd::ID,      &clsPriceAdd::Seq,         &clsPriceAdd::Item,     &clsPriceAdd::PickKbn,
    &clsPriceAdd::AddElmt, &clsPriceAdd::GrantRepair, &clsPriceAdd::NewPrice, &clsPriceAdd::OldPrice,
};
QString clsPriceElmt::*const kElmtFields[] = {
    &clsPriceElmt::ID,        &clsPriceElmt::Seq,       &clsPriceElmt::Item,      &clsPriceElmt::PickKbn,
    &clsPriceElmt::MakeElmt,  &clsPriceElmt::Materials, &clsPriceElmt::NewPrice1, &clsPriceElmt::NewPrice2,
    &clsPriceElmt::NewPrice3, &clsPriceElmt::OldPrice1, &clsPriceElmt::OldPrice2, &clsPriceElmt::OldPrice3,
};
QString clsPriceParts::*const kPartsFields[] = {
    &clsPriceParts::ID,      &clsPriceParts::Item,    &clsPriceParts::Name,     &clsPriceParts::Form,
    &clsPriceParts::MakerNm, &clsPriceParts::PartsCd, &clsPriceParts::UseSet,   &clsPriceParts::UseChar,
    &clsPriceParts::UseDmmy, &clsPriceParts::Memo,    &clsPriceParts::NewPrice, &clsPriceParts::OldPrice,
};

} // namespace

clsKakakuImport::clsKakakuImport(clsPriceProgress &progress) : m_progress(progress) {}

void clsKakakuImport::ReadFileNames()
{
    clsProfile profile;
    m_item = profile.GetValue(kSection, QStringLiteral("Item"), QString());
    m_base = profile.GetValue(kSection, QStringLiteral("Base"), QString());
    m_add = profile.GetValue(kSection, QStringLiteral("Add"), QString());
    m_element = profile.GetValue(kSection, QStringLiteral("Element"), QString());
    m_parts = profile.GetValue(kSection, QStringLiteral("Parts"), QString());
}

bool clsKakakuImport::IsKakakuFileMissing(const QString &folder) const
{
    for (const QString &name : {m_item, m_base, m_add, m_element, m_parts}) {
        if (name.isEmpty())
            return true;
        const QFileInfo file(BuildPath(folder, name));
        if (!file.isFile() || file.isHidden())
            return true;
    }
    return false;
}

QString clsKakakuImport::OddKakakuFile(const QString &folder) const
{
    for (const QString &name : {m_item, m_base, m_add, m_element, m_parts}) {
        if (name.isEmpty())
            continue;
        if (const QString odd = FileSystem::LookBeforeOpen(BuildPath(folder, name)).Odd(); !odd.isEmpty())
            return odd;
    }
    return QString();
}

bool clsKakakuImport::ImportKakakuData(const QString &folder)
{
    Connection *archive = Shared<clsKDBManager>().Connection();
    Connection *work = gDbManager->Connection();
    bool ok = false;
    try {
        BindManagers(archive);
        ok = ImportPriceItem(archive, BuildPath(folder, m_item)) &&
             ImportPriceBase(archive, BuildPath(folder, m_base)) && ImportPriceAdd(archive, BuildPath(folder, m_add)) &&
             ImportPriceElmt(archive, BuildPath(folder, m_element)) &&
             ImportPriceParts(archive, BuildPath(folder, m_parts));
    } catch (...) {
        try {
            BindBack(work);
        } catch (...) {
        }
        throw;
    }
    BindBack(work);
    return ok;
}

bool clsKakakuImport::ImportPriceItem(Connection *archive, const QString &path)
{
    return ImportFile(m_progress, archive, path, QStringLiteral("価格種目"), clsPriceProgress::Item,
                      Shared<clsPriceItemManager>(), kItemFields);
}

bool clsKakakuImport::ImportPriceBase(Connection *archive, const QString &path)
{
    return ImportFile(m_progress, archive, path, QStringLiteral("価格基本"), clsPriceProgress::Base,
                      Shared<clsPriceBaseManager>(), kBaseFields);
}

bool clsKakakuImport::ImportPriceAdd(Connection *archive, const QString &path)
{
    return ImportFile(m_progress, archive, path, QStringLiteral("価格加算"), clsPriceProgress::Add,
                      Shared<clsPriceAddManager>(), kAddFields);
}

bool clsKakakuImport::ImportPriceElmt(Connection *archive, const QString &path)
{
    return ImportFile(m_progress, archive, path, QStringLiteral("価格要素"), clsPriceProgress::Elmt,
                      Shared<clsPriceElmtManager>(), kElmtFields);
}

bool clsKakakuImport::ImportPriceParts(Connection *archive, const QString &path)
{
    return ImportFile(m_progress, archive, path, QStringLiteral("価格部品"), clsPriceProgress::Parts,
                      Shared<clsPricePartsManager>(), kPartsFields);
}
