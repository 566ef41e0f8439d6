#include "TempProgramFolder.h"

#include "platform/os/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProgramFolder::TempProgramFolder()
{
    m_oldPath = AppInfo::Path();
    AppInfo::SetPath(m_dir.path());
    // The user's own data folder never takes part in a test: a settings file there must not
    // stand in for one a test left out.
    AppInfo::SetDataPath(m_dir.filePath(QStringLiteral("user-data")));
}

TempProgramFolder::~TempProgramFolder()
{
    AppInfo::SetPath(QString());
    AppInfo::SetDataPath(QString());
}

void TempProgramFolder::WriteFile(const QString &name, const QByteArray &content) const
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray TempProgramFolder::ReadFile(const QString &name) const
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString ArtifactPath(const QString &fileName)
{
    QDir().mkpath(QStringLiteral(KELMORA_ARTIFACTS_DIR));
    return QDir(QStringLiteral(KELMORA_ARTIFACTS_DIR)).filePath(fileName);
}

void ClearArtifacts(const QString &pattern)
{
    QDir dir(QStringLiteral(KELMORA_ARTIFACTS_DIR));
    for (const QString &name : dir.entryList({pattern}, QDir::Files))
        dir.remove(name);
}
