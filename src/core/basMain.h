// The program-wide state and the error report every screen and class uses. Start-up and
// shutdown (Main, InitApp, EndApp) are the application layer's (app/basStartup.h). The daily log
// gLogger is declared with its class and the error report has a module of its own, both below
// this state so that the common routines use them without it; they are reached through this
// header as well.
#pragma once

#include "core/basError.h"
#include "core/clsLogger.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>

class clsDbManager;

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
