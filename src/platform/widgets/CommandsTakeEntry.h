// Every command of every screen reads the entry being typed before it asks or does anything,
// however the clerk runs it: a click on its button, its Alt+letter or another key of its own,
// Space or Enter on the button with the focus. One filter of the whole application stands before
// every button: it takes the focused box's entry in as leaving the box would
// (EntryRefusals::TakeBeforeLeaving, the check that a tab shown by the clerk passes too), and an
// entry refused (its message said, the box keeping its value and the focus) stops the command
// there: the button is not pressed, its handler never runs. A click that moved the focus from the
// box onto the button has had the entry read as the box was left; the filter then only drops
// the click when that reading refused.
//
// The buttons that are part of another control (a tab bar's arrows, a calendar's month buttons, a
// line edit's own button) and the buttons that take no focus (the ▼ beside a cell being typed in,
// a picker's button beside its box) act on the entry itself, not as a command of the screen:
// their clicks pass. The entry's own editing (its context menu, its input method) never passes
// here.
#pragma once

namespace CommandsTakeEntry {

// Installs the filter for every window of the application (once; again is harmless).
void Install();
// Removes it again.
void Remove();

} // namespace CommandsTakeEntry
