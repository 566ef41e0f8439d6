/*
 * Makes Qt's file dialogs, picks the folder they open in and completes the names they return. One
 * static Store holds the folders chosen in this session, by kind, in front of an optional reader
 * and writer. A caller asks StartFolder before a dialog and reports the choice through
 * RememberFile or RememberFolder, which the next StartFolder of that kind then finds.
 * WithFilterSuffix and ReplaceQuestion work on the path chosen and touch no state.
 */
#include "platform/os/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

namespace FileDialogs {

namespace {

struct Store {
    QHash<QString, QString> folders; // this session's choices
    std::function<QString(const QString &)> read;
    std::function<void(const QString &, const QString &)> write;
};

Store &TheStore()
{
    static Store store;
    return store;
}

bool IsFolder(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

void KeepNoQtState()
{
    // No file nor link can be made under a device: whoever runs the program, Qt's settings have
    // nowhere to be read from or written to.
    const QString nowhere = QStringLiteral("/dev/null/qt-keeps-no-settings");
    // setPath covers one pair of format and scope at a time, so all four are set.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

std::unique_ptr<QFileDialog> NewDialog(QWidget *parent, const QString &title, const QString &start,
                                       const QString &filter)
{
    // Comes before the dialog is made, because a new path does not reach QSettings objects that
    // already exist.
    KeepNoQtState();
    auto dialog = std::make_unique<QFileDialog>(parent, title, start, filter);
    // A desktop's own dialog (the desktop's code, not Qt's) keeps lists of its own, such as the
    // files used lately, beyond the program's reach.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    return dialog;
}

bool InstallJapaneseQtTexts(const QString &folder)
{
    // Set only after a successful load: later calls then return true without looking at their
    // folder, while a failed call can be tried again.
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *qtbase = new QTranslator(QCoreApplication::instance());
    if (!qtbase->load(QStringLiteral("qtbase_ja"), from)) {
        delete qtbase;
        return false;
    }
    QCoreApplication::installTranslator(qtbase);
    installed = qtbase;
    return true;
}

QString LastFolder(const QString &kind)
{
    Store &s = TheStore();
    // A choice of this session hides what the reader would give; the reader's answer is not put
    // into the hash, so it is asked again next time.
    if (s.folders.contains(kind))
        return s.folders.value(kind);
    return s.read ? s.read(kind) : QString();
}

QString StartFolder(const QString &kind, const QString &requested)
{
    if (IsFolder(requested))
        return QDir::cleanPath(QFileInfo(requested).absoluteFilePath());
    const QString last = LastFolder(kind);
    // Checked at each call, since a remembered folder may have been removed or unmounted
    // meanwhile.
    if (IsFolder(last))
        return last;
    return QDir::homePath();
}

void RememberFolder(const QString &kind, const QString &chosenFolder)
{
    if (chosenFolder.isEmpty())
        return;
    // Made absolute, so the entry still holds if the current folder changes.
    const QString folder = QDir::cleanPath(QFileInfo(chosenFolder).absoluteFilePath());
    Store &s = TheStore();
    s.folders.insert(kind, folder);
    if (s.write)
        s.write(kind, folder);
}

void RememberFile(const QString &kind, const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        RememberFolder(kind, QFileInfo(chosenFile).absolutePath());
}

QString FilterSuffix(const QString &filter)
{
    // A filter text names its patterns in its last parentheses.
    QString patterns = filter;
    const int open = filter.lastIndexOf(QLatin1Char('('));
    const int close = filter.lastIndexOf(QLatin1Char(')'));
    // Without such a pair the whole text is taken as patterns, so a bare "*.csv" works too.
    if (open >= 0 && close > open)
        patterns = filter.mid(open + 1, close - open - 1);
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    const QString first = patterns.split(separators, Qt::SkipEmptyParts).value(0);
    // One extension without dots or wildcards: "*.txt *.log" gives "txt", while "*.tar.gz" and
    // "*.*" give an empty text.
    static const QRegularExpression single(QStringLiteral("^\\*\\.([^.*?\\[\\]]+)$"));
    const QRegularExpressionMatch m = single.match(first);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString WithFilterSuffix(const QString &path, const QString &filter)
{
    const QString suffix = FilterSuffix(filter);
    if (path.isEmpty() || suffix.isEmpty())
        return path;
    QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return path;
    // A name ending in a dot has no extension yet: the dot is not doubled.
    QString base = path;
    // Both are cut in step, so base keeps its folder: "/a/report.." ends as "/a/report" and
    // returns "/a/report.csv" for a csv filter.
    while (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
        base.chop(1);
    }
    // A name of dots alone, or one with an extension such as "report.old", goes back exactly as
    // typed.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return path;
    return base + QLatin1Char('.') + suffix;
}

QString ReplaceQuestion(const QString &path)
{
    return QStringLiteral("%1 は既に存在します。\n置き換えますか？").arg(QFileInfo(path).fileName());
}

void SetFolderStore(std::function<QString(const QString &)> read,
                    std::function<void(const QString &, const QString &)> write)
{
    Store &s = TheStore();
    s.read = std::move(read);
    s.write = std::move(write);
    // Drops the session's choices, so that the next LastFolder asks the new reader.
    s.folders.clear();
}

} // namespace FileDialogs
