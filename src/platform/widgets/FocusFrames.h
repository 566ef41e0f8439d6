// The control that has the focus shows it, however the focus came there. The style draws the
// focus frame of a button, a check box or a grid's current cell only in a window whose focus has
// once been moved by the keyboard (Tab); the focus that Enter moves on, a screen gives its first
// control or a click leaves would otherwise stay unseen, and the next Enter pressed a button the
// clerk could not see. Every window counts as worked by the keyboard from its first focus on.
#pragma once

namespace FocusFrames {

// Installs the behaviour for every window of the application (once; again is harmless).
void Install();
// Removes it again (windows already marked keep their frames).
void Remove();

} // namespace FocusFrames
