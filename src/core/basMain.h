// The program-wide state and the error report every screen and class uses. Start-up and
// shutdown (Main, InitApp, EndApp) are the application layer's (app/basStartup.h).
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>

class AppError;
class clsDbManager;
class clsLogger;

// An instance created on first use and released explicitly.
template <class T>
class LazyInstance {
public:
    T &Get()
    {
        if (!m_p)
            m_p = std::make_unique<T>();
        return *m_p;
    }
    T *operator->() { return &Get(); }
    T &operator*() { return Get(); }
    bool Exists() const { return static_cast<bool>(m_p); }
    void Release() { m_p.reset(); }

private:
    std::unique_ptr<T> m_p;
};

// ---- program-wide state ----
// The one database connection holder; its Connection() serves every data-access class.
extern LazyInstance<clsDbManager> gDbManager;
// The daily log; empty before InitApp and after EndApp (callers test it before writing).
extern std::unique_ptr<clsLogger> gLogger;
// The working date: Misc/SYSDATE when it holds a date, else the current date.
extern QDate gSysDate;
// The working date's year, "YYYY".
extern QString gYYYY;
// The editor number written to 編集者No (always 1).
extern int32_t gEditorNo;
// The price year in use: 設定値 of system setting No 20 ("" when the row is missing).
extern QString gPriceYear;

// Sets the working date from Misc/SYSDATE (the current date when it holds no date), its year
// text and the editor number. Raises when the settings file is missing.
void SetWorkingDate();

// Reports an error: default mouse pointer, a log line "description (source)" when a logger
// exists, and message 901 with the description. An error whose description was put in the
// program's words keeps the engine's own text in the log line, after "詳細: ", and never in the
// message. The no-argument form reports the exception being handled and must be called inside a
// catch block.
void ShowError();
void ShowError(const AppError &error);
void ShowError(const QString &description, const QString &source, const QString &detail = QString());
