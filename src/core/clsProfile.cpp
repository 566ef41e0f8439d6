#include "clsProfile.h"

#include "core/basCommon.h"
#include "platform/os/AppInfo.h"
#include "platform/os/PrivateProfile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QFileInfo>
#include <limits>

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

QString clsProfile::Path() const { return m_path; }

void clsProfile::DeleteSection(const QString &PSection) { PrivateProfile::DeleteSection(Path(), PSection); }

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

namespace {

// Converts the value of a numeric key, or raises the conversion's error with a description that
// says where the value stands, so that a typing error in the file can be found.
template <typename Int, typename Convert>
Int CheckedNumber(const clsProfile &profile, const QString &section, const QString &key, const QString &value,
                  Convert convert)
{
    try {
        return convert(value);
    } catch (const AppError &e) {
        const QString where =
            QStringLiteral("設定ファイル '%1' の [%2] にある %3 の値 '%4' ").arg(profile.Path(), section, key, value);
        if (e.Number() == ERR_OVERFLOW)
            AppError::Raise(ERR_OVERFLOW,
                            where + QStringLiteral("は %1 から %2 までの範囲にありません。")
                                        .arg(std::numeric_limits<Int>::min())
                                        .arg(std::numeric_limits<Int>::max()),
                            QStringLiteral("clsProfile"));
        AppError::Raise(e.Number(), where + QStringLiteral("は数値ではありません。"), QStringLiteral("clsProfile"));
    }
}

} // namespace

int32_t clsProfile::GetLong(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return CheckedNumber<int32_t>(*this, PSection, PKey, GetValue(PSection, PKey, PDefault),
                                  [](const QString &v) { return CLng(v); });
}

int16_t clsProfile::GetInteger(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return CheckedNumber<int16_t>(*this, PSection, PKey, GetValue(PSection, PKey, PDefault),
                                  [](const QString &v) { return CInt(v); });
}
