#include "clsProfile.h"

#include "core/basCommon.h"
#include "platform/os/AppInfo.h"
#include "platform/os/PrivateProfile.h"
#include "platform/runtime/AppError.h"

#include <QFileInfo>

clsProfile::clsProfile()
{
    m_path = Locate();
    if (m_path.isEmpty())
        AppError::RaiseApp(QStringLiteral("INIﾌｧｲﾙが見つかりません。"));
}

QString clsProfile::Locate()
{
    for (const QString &folder : {AppInfo::Path(), AppInfo::DataPath()}) {
        const QString file = BuildPath(folder, FileName());
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

QString clsProfile::Path() const
{
    return m_path;
}

void clsProfile::DeleteSection(const QString &PSection)
{
    PrivateProfile::DeleteSection(Path(), PSection);
}

void clsProfile::SaveValue(const QString &PSection, const QString &PKey, const QString &PSetting)
{
    PrivateProfile::WriteString(Path(), PSection, PKey, PSetting);
}

QString clsProfile::GetValue(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return PrivateProfile::GetString(Path(), PSection, PKey, PDefault, MaxValueBytes);
}

QString clsProfile::GetPath(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return GetFullPath(GetValue(PSection, PKey, PDefault));
}
