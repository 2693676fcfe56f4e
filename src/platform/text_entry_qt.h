// The program's one way of entering a value in a text box:
//  - getting the focus: the clipboard tools come on; a box whose value is stored at more
//    precision than it shows gets the full text (rules.fullText); the text is kept
//    (State().textBeforeEdit) and selected, and selected again once the press that gave the
//    keyboard has reached the box (whatever the focus started before that: a data build);
//  - keys: Ctrl+Z and Esc put the kept text back, edited or not, and go no further (Esc never
//    reaches the window, so a dialog does not close from a box, nor does a shortcut of the
//    window run); a number box drops keys that cannot belong to a number (FilterNumericKey,
//    FilterNumericKeyNoComma);
//  - leaving (Enter in a one-line box, or the focus moving on): when the text was edited, the
//    window's check stores it, or refuses it: its message is shown once, the kept text comes
//    back and is checked once more without a message, and when that is refused too the box
//    shows the stored value; nothing loops. After a refusal with a message (the verdict's, or
//    one the check showed itself) the focus comes back to the box (while it is shown), or
//    stays there, with the text selected; a silent refusal lets it go on. A box left unedited
//    changes nothing: a value shown as "22.13" stays 22.126. Whenever the box has the
//    keyboard, leaving it judges its text and Esc puts back the text it last took. The menus
//    taking the keyboard (Alt alone, F10, a menu's letter) are no leaving: the box keeps its
//    text, cursor and selection and is judged only if the keyboard goes on from them to
//    another control (platform/menu_keyboard_qt.h);
//  - the clipboard tools go off when the box loses the focus.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <utility>

#include "core/services.h"
#include "core/window_text.h"

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zq {

class Worksheet;

// What a window's check makes of the text of a box that is left.
struct EntryVerdict {
  bool accepted = true;
  std::string message;  // a refused entry: the window's message ("" shows none)
  std::string title = titles::EntryError;
  MsgIcon icon = MsgIcon::Warning;

  static EntryVerdict Accept() { return {}; }
  static EntryVerdict Refuse(std::string message = {}, std::string title = titles::EntryError,
                             MsgIcon icon = MsgIcon::Warning) {
    return {false, std::move(message), std::move(title), icon};
  }
};

// Which typed characters a box takes.
enum class EntryKeys {
  Any,    // every key
  Real,   // the characters of a real number: digits , . - E e (FilterNumericKey)
  Whole,  // the same without "," (FilterNumericKeyNoComma)
};

// Whether a number box, or a sheet of numbers (Worksheet::SetTypedKeys), drops a key: a typed
// character that cannot belong to a number (Real: FilterNumericKey, Whole:
// FilterNumericKeyNoComma). Only typed characters are filtered: the editing keys (Del,
// Backspace, the arrows, Home, End, Enter, Tab) and keys held with Ctrl, Alt or Meta type none
// and always pass, whatever text the platform gives them (Del comes with character 127; a key
// held with Alt or Ctrl comes to no box with its character: platform/held_keys_qt.h).
bool NumberBoxDropsKey(const QKeyEvent& key, EntryKeys keys);
// The filter of those typed characters (core/sheet_block.h: KeepTypedCharacters); null for Any.
KeyFilter TypedKeyFilter(EntryKeys keys);

// Where the selection of a one-line box begins (its anchor) and where its cursor is; and the
// same put back (bounds beyond the text end at its end). Qt's box drops its selection as the
// menus take the keyboard: a box, or a cell being typed into, keeps it through them with these.
std::pair<int, int> LineSelection(const QLineEdit& box);
void SetLineSelection(QLineEdit& box, std::pair<int, int> selection);

struct TextEntryRules {
  // Stores the edited text, or refuses it. It may rewrite the box (the stored value in its
  // display format). Empty: the box is only read by the window later (an OK button).
  std::function<EntryVerdict(const QString& text)> check = {};
  // The stored value as the box shows it (after a second refusal). Empty: the kept text stays.
  std::function<QString()> shownText = {};
  // The stored value at full precision, put in the box on focus when longer than its text.
  std::function<QString()> fullText = {};
  EntryKeys keys = EntryKeys::Any;
};

// Gives a box the entry behaviour above. Install it after the window's own event filter on
// the box: the helper sees the keys first and passes on what it does not handle.
void InstallTextEntry(QLineEdit* box, TextEntryRules rules);
void InstallTextEntry(QPlainTextEdit* box, TextEntryRules rules);

// A step of the box's spin arrows begins (true) or has ended (false): the step stores what it
// writes into the box, so the keyboard leaving the box meanwhile (the step's redraw brought
// another window forward) judges nothing, not the text the step is replacing.
void TextEntryStepping(QWidget* box, bool stepping);

// The program stored a new value for a box that has the keyboard and wrote it into the box (a
// spin arrow's step): leaving the box with that text stores nothing more, while Esc and
// Ctrl+Z still put back the text the box had when it got the keyboard, and leaving the box
// then judges that text, so that what is stored follows the box again. Nothing for a box
// without the keyboard or without the helper.
void TextEntryStepped(QWidget* box);
// The same for a box whose step also sets what Esc and Ctrl+Z put back: `textBefore`, the text
// the box held just before the step.
void TextEntryStepped(QWidget* box, const QString& textBefore);

// The text a box shows for its value: while it has the keyboard, unedited, with its value
// written in full (rules.fullText), the display that full text replaced; else its text. A step
// that works on the shown number reads this, so that the keyboard arriving in the box changes
// nothing for it.
QString TextEntryShownText(QLineEdit* box);

// How the entry of a box that has the focus ended when it was judged as if the box were left.
enum class EntryJudgement {
  Accepted,            // stored, or nothing to store (unedited, no focus, no helper)
  RefusedSilently,     // the box shows the stored value again, without a word
  RefusedWithMessage,  // the user was told why
};
EntryJudgement JudgeTextEntry(QWidget* box);

// A box that has the focus is checked as if it were left (an OK button calls this before it
// reads the boxes). False when the entry was refused; true otherwise, also for a box without
// the focus or without the helper. The editor of a worksheet cell being typed into is such a
// box too: the cell takes the entry as Enter takes it, by the sheet's own rules and messages,
// and the editor closes (true: a refused cell keeps its stored value, as a box does).
bool CommitTextEntry(QWidget* box);

// The same for the control that has the keyboard (or whose entry is under way while the menus
// hold it): a command that saves or ends the project judges what was typed before it goes on.
bool CommitFocusedTextEntry();

// The cell being typed into, when its editor has the keyboard, takes the entry (a text box is
// left as it is): every command given while a cell is being typed into works on the value
// typed, and none leaves an editor open over what the command changes. False when the sheet
// refused the entry with a message (the cell is typed into again): the command stops there.
bool CommitFocusedCellEntry();

// The sheet whose cell is being typed into, its editor having the keyboard (or the menus
// holding it for the editor); null otherwise.
Worksheet* SheetTypedInto();

// A button that leaves its window without what is being typed (Cancel). The keyboard going to
// it from a box or a cell being typed into (a press on it, Tab) judges nothing: the button holds
// the entry. Pressed (a click, its access key), it gives the entry up unjudged
// (DropEntryUnderWay) before the window's handler runs; the keyboard going on from it to another
// control leaves the box or cell then, as that move would have (its rule runs, and a refusal
// brings the keyboard back); back to the box or cell, the entry goes on.
void LeavesWithoutJudging(QAbstractButton* button);
// Whether `w` is such a button.
bool LeavesEntryUnjudged(const QWidget* w);
// The keyboard went from `control`, whose entry is under way, to `now`: true when `now` is such
// a button, which holds the entry from here on; `control` does not judge it as it is left.
bool HoldEntryFor(QWidget* now, QWidget* control);
// The entry under way in a control of `window`'s frame (a box with the helper, or a cell
// being typed into) is given up unjudged: the box shows its stored value again, the cell keeps
// what it held. A window whose close box cancels calls it as the close box is pressed.
void DropEntryUnderWay(QWidget* window);

}  // namespace zq
