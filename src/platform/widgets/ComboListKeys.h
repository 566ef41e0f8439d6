// The keys in a combo box's open list choose what the list shows: a list opened on a box with
// nothing chosen marks no entry, so that the first Down marks the first real entry (a blank
// first line passed over; Enter then takes it), and Enter before any entry is marked closes the
// list choosing nothing. The same in a grid cell's list as in a box. Qt's list
// would make its first entry current without showing it, so that Down marked the second.
#pragma once

namespace ComboListKeys {

// Installs the behaviour for every combo box of the application (once; again is harmless).
void Install();
// Removes it again.
void Remove();

} // namespace ComboListKeys
