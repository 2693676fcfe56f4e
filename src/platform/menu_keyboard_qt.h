// The menus holding the keyboard for a control: Alt alone, F10 or a menu's letter give the menu
// bar the keyboard, and Esc (or a click outside the menu) gives it back to the control it came
// from. Meanwhile the control's entry is under way still: nothing of it is taken or changed. It
// is left only when the keyboard goes on from the menus to another control (a click on it), and
// then before that control hears of its arrival; a command chosen from a menu gets the keyboard
// back to the control before it runs, and takes the entry as it takes any other.
#pragma once

#include <functional>

class QFocusEvent;
class QObject;
class QWidget;

namespace zq {

// Whether a menu took the keyboard: the focus left with the menu bar's or a pop-up's reason
// (`e`, when given), or went to the menu bar or a menu (`now`).
bool MenuTookFocus(const QFocusEvent* e, const QWidget* now);

// Watches where the keyboard goes while the menus hold it for `control` (a box, or a sheet
// whose cell may be being typed into). Back to `control` or a control inside it, the watch
// ends. Gone elsewhere, `away` is called with the control taking it (before that control hears
// of it), or with null when no control of the program has it; the watch ends when `away`
// returns true and goes on watching otherwise. It ends with `control` too. Returns the watch,
// which the caller may delete to stop it.
QObject* WatchKeyboardInMenus(QWidget* control, std::function<bool(QWidget* now)> away);

// The control whose entry is under way while the menus hold the keyboard for it; null when no
// menu holds it (the keyboard is in a control, or a pop-up opened over the control that has it).
QWidget* ControlMenusHoldKeyboardFor();

}  // namespace zq
