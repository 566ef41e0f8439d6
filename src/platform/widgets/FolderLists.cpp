/*
 * Fills three widgets from the file system: a combo box of mounted volumes, an indented tree of
 * folders and a list of file names. They do not call one another; DriveChosen and PathChanged tell
 * the outside what was picked. Drive and folder entries carry their full path as item data, and
 * the code reads that, not the shown text. A change of path or filter rebuilds the whole list, so
 * item pointers do not outlive it.
 */
#include "FolderLists.h"

#include "WidgetKit.h"

#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>

// ---- drives ----

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setFont(WidgetKit::ScreenFont());
    Refresh();
    // QComboBox sends activated only for a choice by the user, so Refresh and SetDrive change the
    // entry without sending DriveChosen.
    connect(this, &QComboBox::activated, this, [this](int) { emit DriveChosen(Drive()); });
}

void DriveList::Refresh()
{
    // Read before clear(), which drops the entry it comes from; it is empty on the constructor's
    // call.
    const QString keep = Drive();
    clear();
    QStringList roots;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady())
            roots << s.rootPath();
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString &r : roots)
        addItem(icon, r, r);
    if (!keep.isEmpty())
        SetDrive(keep);
}

QString DriveList::Drive() const { return currentData().toString(); }

QString DriveList::DriveOf(const QString &path)
{
    QStorageInfo s(path);
    return s.isValid() ? s.rootPath() : QDir::rootPath();
}

void DriveList::SetDrive(const QString &path)
{
    // A path that is itself an entry is taken as it stands; any other is traced to its volume, so
    // "/media/disk/docs" selects "/media/disk" when that is mounted there.
    const QString root =
        QFileInfo(path).isAbsolute() && path.startsWith(QLatin1Char('/')) && findData(path) >= 0 ? path : DriveOf(path);
    int i = findData(root);
    // A root not yet listed is appended after the sorted ones until the next Refresh.
    if (i < 0) {
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root, root);
        i = count() - 1;
    }
    setCurrentIndex(i);
}

// ---- folders ----

DirList::DirList(QWidget *parent) : QListWidget(parent)
{
    setFont(WidgetKit::ScreenFont());
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { SetPath(item->data(Qt::UserRole).toString()); });
}

bool DirList::SetPath(const QString &typed)
{
    const QString path = FileSystem::ExpandHome(typed);
    QFileInfo fi(path);
    // A refused folder leaves the path and the list as they were.
    if (path.isEmpty() || !fi.exists() || !fi.isDir() || !fi.isReadable() || !QDir(path).isReadable())
        return false;
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());
    const bool changed = clean != m_path;
    m_path = clean;
    // Runs for an unchanged path too, which rereads the folder from disk; PathChanged follows only
    // a real change, once the list is filled.
    Fill();
    if (changed)
        emit PathChanged(m_path);
    return true;
}

void DirList::SetShowHidden(bool show)
{
    if (show == m_showHidden)
        return;
    m_showHidden = show;
    if (!m_path.isEmpty())
        Fill();
}

QString DirList::ItemPath(int index) const
{
    const QListWidgetItem *it = index < 0 ? currentItem() : item(index);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

void DirList::Fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The chain from the top of the file system down to the open folder.
    QStringList chain;
    // Walks upwards and prepends, so "/srv/data" gives "/", "/srv", "/srv/data".
    for (QDir d(m_path);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem *openItem = nullptr;
    for (const QString &p : chain) {
        // The root has no file name, so its path is shown.
        const QString name = depth == 0 ? p : QFileInfo(p).fileName();
        auto *it = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        it->setData(Qt::UserRole, p);
        openItem = it;
        ++depth;
    }
    QDir dir(m_path);
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable;
    if (m_showHidden)
        filters |= QDir::Hidden;
    // Subfolders stand one level below the open folder: for "/srv/data" depth is now 3, an indent
    // of 6 spaces.
    const QStringList subs = dir.entryList(filters, QDir::Name | QDir::IgnoreCase);
    for (const QString &s : subs) {
        auto *it = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + s, this);
        it->setData(Qt::UserRole, dir.absoluteFilePath(s));
    }
    if (openItem)
        setCurrentItem(openItem);
}

void DirList::keyPressEvent(QKeyEvent *e)
{
    // Enter on the folder already open goes to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem() && ItemPath() != m_path) {
        SetPath(ItemPath());
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ---- files ----

FileList::FileList(QWidget *parent) : QListWidget(parent) { setFont(WidgetKit::ScreenFont()); }

void FileList::SetPath(const QString &path)
{
    m_path = path;
    Fill();
}

void FileList::SetPattern(const QString &pattern)
{
    m_pattern = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    Fill();
}

void FileList::Fill()
{
    clear();
    // QDir takes an empty path as the current directory, whose files would be listed.
    if (m_path.isEmpty())
        return;
    QStringList filters;
    // "*.txt; *.*" becomes "*.txt" and "*"; as a wildcard "*.*" would miss names without a dot.
    for (const QString &p : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
    const QStringList files = QDir(m_path).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    addItems(files);
}
