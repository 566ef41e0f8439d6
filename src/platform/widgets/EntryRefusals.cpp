#include "EntryRefusals.h"

namespace {

EntryRefusals::Notice &TheNotice()
{
    static EntryRefusals::Notice notice;
    return notice;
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

} // namespace EntryRefusals
