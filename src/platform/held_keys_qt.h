// Keys held with Alt, Ctrl or Meta type nothing, anywhere in the program: such a key reaches an
// access key, a menu or a shortcut (matched before any control sees the key), or the control
// that has the keyboard as the key alone, without the character the platform gives it. Qt's
// text boxes would otherwise type the character of an Alt+letter that nothing took ("25q" in a
// number box, "12v" in a worksheet cell), and lists would pick the entry it begins. The keys a
// control serves by their key (Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+A, Alt+Down, Ctrl+arrows) work as
// before. AltGr is none of these modifiers (under X11 it is the group switch): its characters
// are typed as always. An open menu still takes Alt+letter as its item's letter.
#pragma once

class QKeyEvent;

namespace zq {

// Watches every key press of the program (see above). Once is enough; the program starts it,
// and so do the text entry helper and the worksheets.
void WatchHeldKeys();

// Whether a key press carries a character while Alt, Ctrl or Meta is held.
bool TypesHeldCharacter(const QKeyEvent& key);

}  // namespace zq
