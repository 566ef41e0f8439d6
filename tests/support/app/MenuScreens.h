// The menu's screens as the tests open them, and the name a test prints for a widget.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class MessageExpectations;
class QDialog;
class QPushButton;
class QWidget;
class frmMenu;

namespace MenuScreens {

// How many screens the menu opens: its three large buttons and the buttons of its five groups
// (4, 8, 3, 5 and 1), the abnormal search left out.
inline constexpr int kCount = 3 + 4 + 8 + 3 + 5 + 1;

// A widget's object name, else its class name; "(nothing)" for no widget.
QString NameOf(const QWidget *w);

// Clicks every button of the menu that opens a screen, as a clerk does (a group's buttons once the
// group is chosen).
void ClickEach(frmMenu *menu, const std::function<void(QPushButton *)> &click);

// Opens every screen of the menu as a clerk's click does, hands each to `look` while it is shown
// modally, then closes it. Returns the names of the screens opened, in order.
QStringList OpenEach(frmMenu *menu, MessageExpectations &msgs, const std::function<void(QDialog *)> &look);

} // namespace MenuScreens
