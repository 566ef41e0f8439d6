// One notice for every refusal of an entry in the boxes of this layer: a date or number box that
// turns a typed, pasted, committed, dropped or set text away (ImValueBox::EditRefused), a text box
// that takes a number and refuses one (ImText::NumberRefused). The box has its value back before
// it tells. The program installs one notice at its start (and its test fixtures do as it does),
// so that every box on every screen says why it refuses, with no screen to switch it on.
#pragma once

#include <QWidget>
#include <functional>

namespace EntryRefusals {

using Notice = std::function<void(QWidget *box)>;
// The notice every box tells its refusals to (an empty one: refusals say nothing).
void SetNotice(Notice notice);
// Whether a notice is installed.
bool Installed();
// The box has refused an entry.
void Tell(QWidget *box);

// What runs before the clerk leaves the entry being typed for another part of its window (a tab
// shown by a click or by Ctrl+Tab): it takes the entry in as leaving the box would, and false,
// the refusal said, keeps the clerk where the entry was. The program installs one with the notice.
using TakeCheck = std::function<bool(QWidget *window)>;
void SetTakeCheck(TakeCheck check);
// The window's entry taken in before the clerk leaves it: true where no check is installed.
bool TakeBeforeLeaving(QWidget *window);

} // namespace EntryRefusals
