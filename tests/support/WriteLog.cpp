#include "support/WriteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <unistd.h>

namespace WriteLog {

QString ProgramSource(const QString &file)
{
    // Absolute, or relative to the build folder where the compiler cache shortened it: the
    // innermost of the source tree's src/ and tests/ folders decides.
    const QString path = QDir::cleanPath(file);
    const auto folder = [&path](QLatin1String name) {
        return path.startsWith(name.sliced(1)) && path.lastIndexOf(name) < 0 ? 0 : path.lastIndexOf(name);
    };
    const qsizetype src = folder(QLatin1String("/src/")), tests = folder(QLatin1String("/tests/"));
    if (src < 0 || src <= tests)
        return QString();
    return path.mid(path.at(src) == QLatin1Char('/') ? src + 1 : src);
}

Connection::WriteWatch Install(const QString &folder)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("writes-%1.tsv").arg(qint64(::getpid())));
    auto seen = std::make_shared<QSet<QString>>();
    auto before = std::make_shared<Connection::WriteWatch>();
    *before = Connection::SetWriteWatch([seen, before, path](const Connection::Write &w) {
        if (*before)
            (*before)(w);
        // The program's database (the settings' Kelmora.mdb), not a price archive or a copy.
        const QString source = ProgramSource(w.ActionFile);
        if (w.Action.isEmpty() || source.isEmpty() ||
            QFileInfo(w.File).fileName().compare(QLatin1String("Kelmora.mdb"), Qt::CaseInsensitive) != 0)
            return;
        const QString line = w.Action + QLatin1Char('\t') + source + QLatin1Char('\t') + w.Table;
        if (seen->contains(line))
            return;
        seen->insert(line);
        QFile log(path);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write((line + QLatin1Char('\n')).toUtf8());
    });
    return *before;
}

QMap<QString, Action> Read(const QString &folder)
{
    QMap<QString, Action> written;
    for (const QFileInfo &file :
         QDir(folder).entryInfoList({QStringLiteral("writes-*.tsv")}, QDir::Files, QDir::Name)) {
        QFile log(file.filePath());
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() != 3)
                continue;
            Action &action = written[QString::fromUtf8(parts[0])];
            action.File = QString::fromUtf8(parts[1]);
            action.Tables.insert(QString::fromUtf8(parts[2]));
        }
    }
    return written;
}

} // namespace WriteLog

namespace {

// Installed as the test program starts, when the run asks for it.
[[maybe_unused]] const bool kWriteLogInstalled = [] {
    const QString folder = qEnvironmentVariable("KELMORA_WRITE_LOG");
    if (folder.isEmpty())
        return false;
    WriteLog::Install(folder);
    return true;
}();

} // namespace
