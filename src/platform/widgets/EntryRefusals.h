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

} // namespace EntryRefusals
