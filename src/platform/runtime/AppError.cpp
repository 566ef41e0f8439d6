/*
 * Builds and throws the program's error and fills an empty description from a table of Japanese
 * texts looked up by number. Raise and RaiseApp first ask for the detail of the error being
 * handled and hand it on to the new one, while the type mismatch and overflow helpers start
 * without a detail. A number missing from the table gives an empty description, not a failure.
 */
#include "AppError.h"

namespace {

// The detail of the error being handled, "" outside a catch block or for another kind of error.
QString HandledDetail()
{
    // Null when no catch block is active. The type of the error can only be learned by throwing it
    // again, and the catch blocks here keep that throw inside the function.
    const std::exception_ptr e = std::current_exception();
    if (!e)
        return QString();
    try {
        std::rethrow_exception(e);
    } catch (const AppError &err) {
        return err.Detail();
    } catch (...) {
        return QString();
    }
}

} // namespace

AppError::AppError(long number, QString description, QString source, QString detail)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)), m_detail(std::move(detail))
{
    // Put together once, so that what() can hand out a pointer without building text. Description
    // "x" with source "Load" gives "x (Load)".
    m_what = m_description.toStdString();
    if (!m_source.isEmpty())
        m_what += " (" + m_source.toStdString() + ")";
}

void AppError::Raise(long number, const QString &description, const QString &source)
{
    RaiseWithDetail(number, description, source, HandledDetail());
}

void AppError::RaiseWithDetail(long number, const QString &description, const QString &source, const QString &detail)
{
    // Callers may pass an empty QString to get the platform's own words, as with number 5 or 11.
    throw AppError(number, description.isEmpty() ? PlatformDescription(number) : description, source, detail);
}

void AppError::RaiseApp(const QString &description, const QString &source)
{
    throw AppError(ERR_APP, description, source, HandledDetail());
}

void AppError::RaiseTypeMismatch(const QString &source)
{
    throw AppError(ERR_TYPE_MISMATCH, PlatformDescription(ERR_TYPE_MISMATCH), source);
}

void AppError::RaiseOverflow(const QString &source)
{
    throw AppError(ERR_OVERFLOW, PlatformDescription(ERR_OVERFLOW), source);
}

QString AppError::PlatformDescription(long number)
{
    switch (number) {
    case ERR_TYPE_MISMATCH: return QStringLiteral("型が一致しません。");
    case ERR_OVERFLOW: return QStringLiteral("オーバーフローしました。");
    case ERR_CANCEL: return QStringLiteral("[キャンセル] が選択されました。");
    case ERR_ITEM_NOT_FOUND:
        return QStringLiteral("要求された名前、または序数に対応する項目がコレクションに見つかりません。");
    case 5: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case ERR_OUT_OF_RANGE: return QStringLiteral("インデックスが有効範囲にありません。");
    case 11: return QStringLiteral("0 で除算しました。");
    case ERR_INVALID_USE_OF_NULL: return QStringLiteral("Null の使い方が不正です。");
    case 53: return QStringLiteral("ファイルが見つかりません。");
    case 75: return QStringLiteral("パス名が無効です。");
    case 76: return QStringLiteral("パスが見つかりません。");
    default: return QString();
    }
}
