// What keys held down do, anywhere in the program.
//
// Keys held with Alt, Ctrl or Meta type nothing: such a key reaches an access key, a menu or a
// shortcut (matched before any control sees the key), or the control that has the keyboard as
// the key alone, without the character the platform gives it. Qt's text boxes would otherwise
// type the character of an Alt+letter that nothing took ("25q" in a number box, "12v" in a
// worksheet cell), and lists would pick the entry it begins. The keys a control serves by their
// key (Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+A, Alt+Down, Ctrl+arrows) work as before. AltGr is none of
// these modifiers (under X11 it is the group switch): its characters are typed as always. An
// open menu still takes Alt+letter as its item's letter.
//
// A key held down presses once, and a question is answered only by a key pressed after it
// showed:
//  - Enter held on a button presses it once, at its press, as Space held presses it once: the
//    key's repeat presses no button, neither the one that has the keyboard nor a dialog's
//    default button.
//  - A message box or dialog (every dialog but a progress window, which takes Esc held through
//    its operation, and every modal window) takes no key that was given before it showed: the
//    repeat and the release of a key that was down when it came up (the Enter, Space or access
//    key whose press opened it, or any other), and a key pressed while it was coming up, before
//    the window system had it drawn on the screen (a second Enter given quickly after the one
//    that opened it). Such a key answers nothing there, by its character, its access letter or
//    as Enter and Esc; the user's next press of it, once the window shows, works as usual.
#pragma once

class QKeyEvent;

namespace zq {

// Watches every key of the program (see above). Once is enough; the program starts it, and so
// do the text entry helper, the worksheets and every window inside the main window.
void WatchHeldKeys();

// Whether a key press carries a character while Alt, Ctrl or Meta is held.
bool TypesHeldCharacter(const QKeyEvent& key);

}  // namespace zq
