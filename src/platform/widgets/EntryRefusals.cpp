/*
 * Holds two application-wide callbacks in function-local statics, one told when a box refuses an
 * entry, one asked before an entry is left; while unset, or given a null widget, telling does
 * nothing and asking answers true.
 */
#include "EntryRefusals.h"

namespace {

EntryRefusals::Notice &TheNotice()
{
    static EntryRefusals::Notice notice;
    return notice;
}

EntryRefusals::TakeCheck &TheTakeCheck()
{
    static EntryRefusals::TakeCheck check;
    return check;
}

} // namespace

namespace EntryRefusals {

void SetNotice(Notice notice) { TheNotice() = std::move(notice); }

bool Installed() { return bool(TheNotice()); }

void Tell(QWidget *box)
{
    if (const Notice &notice = TheNotice(); notice && box)
        notice(box);
}

void SetTakeCheck(TakeCheck check) { TheTakeCheck() = std::move(check); }

bool TakeBeforeLeaving(QWidget *window)
{
    const TakeCheck &check = TheTakeCheck();
    return !check || !window || check(window);
}

} // namespace EntryRefusals
