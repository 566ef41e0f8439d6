// The one error type of the program: a number, a description and a source, as the
// platform's run-time errors carried them, and where the description was put in the program's
// own words for the user, the detail: the words of the engine that failed, for the log only.
#pragma once

#include <QString>
#include <exception>
#include <string>

// Error numbers the program relies on.
constexpr long ERR_APP = static_cast<long>(0x80040201u) - 0x100000000L; // the program's own (vbObjectError + 513)
constexpr long ERR_APP_UNSIGNED = 0x80040201L;                          // same number read as unsigned
constexpr long ERR_TYPE_MISMATCH = 13;                                  // "型が一致しません。"
constexpr long ERR_OVERFLOW = 6;                                        // "オーバーフローしました。"
constexpr long ERR_OUT_OF_RANGE = 9;      // "インデックスが有効範囲にありません。": no such element
constexpr long ERR_CANCEL = 32755;        // a common dialog cancelled by the user
constexpr long ERR_ITEM_NOT_FOUND = 3265; // a field name a record set does not have
constexpr long ERR_INVALID_USE_OF_NULL = 94; // "Null の使い方が不正です。": a Null where a value is needed
constexpr long ERR_DB = -2147467259;         // 0x80004005: a database engine failure

class AppError : public std::exception {
public:
    AppError(long number, QString description, QString source = QString(), QString detail = QString());

    long Number() const { return m_number; }
    const QString &Description() const { return m_description; }
    const QString &Source() const { return m_source; }
    void SetSource(const QString &source) { m_source = source; }
    // The failing engine's own text behind the description ("" when the description is it).
    const QString &Detail() const { return m_detail; }

    // The program's own error (0x80040201).
    bool IsAppError() const { return m_number == ERR_APP; }

    const char *what() const noexcept override { return m_what.c_str(); }

    // Raise helpers. An error raised while another is being handled (inside its catch block)
    // keeps that one's detail, so the engine's text reaches the log however often a failure is
    // raised again on its way to the user.
    [[noreturn]] static void Raise(long number, const QString &description, const QString &source = QString());
    [[noreturn]] static void RaiseWithDetail(long number, const QString &description, const QString &source,
                                             const QString &detail);
    [[noreturn]] static void RaiseApp(const QString &description, const QString &source = QString());
    [[noreturn]] static void RaiseTypeMismatch(const QString &source = QString());
    [[noreturn]] static void RaiseOverflow(const QString &source = QString());

    // The platform's description of its own error numbers (13, 6, 32755, ...); empty when unknown.
    static QString PlatformDescription(long number);

private:
    long m_number;
    QString m_description;
    QString m_source;
    QString m_detail;
    std::string m_what;
};
