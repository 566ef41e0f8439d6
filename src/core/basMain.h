// The program's entry and end, its error report and its program-wide state.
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

// The process entry: refuses a second copy, fixes the working date, runs InitApp and shows the
// main window modeless. On failure reports the error and shuts down. When it returns with no
// window open (MainWindow() is nullptr), the program ends.
void Main();

// Sets the working date from Misc/SYSDATE (the current date when it holds no date), its year
// text and the editor number. Raises when the settings file is missing.
void SetWorkingDate();

// Creates the logger, opens the database, prepares the shared instances, reads the price year.
// Raises what fails inside it.
void InitApp();

// Closes the database, releases the shared instances and the logger. Never fails; running it
// again does nothing visible.
void EndApp() noexcept;

// Reports an error: default mouse pointer, a log line "description (source)" when a logger
// exists, and message 901 with the description. The no-argument form reports the exception
// being handled and must be called inside a catch block.
void ShowError();
void ShowError(const AppError &error);
void ShowError(const QString &description, const QString &source);

// The lock that keeps a second copy from starting (tests use their own name and release it).
void SetInstanceLockKey(const QString &key);
void ReleaseInstanceLock();
