// Access keys (Alt and the underlined letter of a caption) as the program's windows take them:
//  - a button pressed (a tab shown) by its access key is pressed as a click presses it: what is
//    being typed into the box (or the cell) that has the keyboard is taken first, by the box's
//    own rule, and a refusal the user is told of (any message the entry brings) stops the
//    press, as the message stops a click;
//  - which controls of a window carry an access key, so that the window that has the keyboard
//    can take its own keys before the menu bar (shell/frmTop).
#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;
class QWidget;

namespace zq {

// Watches every button pressed and every tab shown by its access key (see above). Once is
// enough; the text entry helper and the worksheets start it.
void WatchAccessKeyPresses();

// The access key a key press stands for (Alt and a letter or digit, nothing else held); empty
// for any other key.
QKeySequence AccessKeyOf(const QKeyEvent& key);

// The shown, enabled controls of `window` (its descendants) whose access key is `key`: buttons,
// check boxes and options, tabs, group boxes, and labels that give the keyboard to a box.
QList<QWidget*> ControlsWithAccessKey(const QWidget* window, const QKeySequence& key);

}  // namespace zq
