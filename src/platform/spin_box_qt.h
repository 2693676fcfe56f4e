// A text box with a spin arrow pair beside it. The arrows are not bound to the box's value:
// each arrow's click handler reads the box and writes it back (the window's own rule). A
// press on an arrow leaves the keyboard in the arrow's box, as in a spin box of the platform:
// the box is not left (its leave rule does not run) before the arrow's step reads its text;
// when another control had the keyboard, that one is left and the arrow's box gets it. Tab
// passes the arrows by, and they never draw a focus frame. The Up and Down keys in a box made
// by BoxWithSpin press its arrows, so the box steps from the keyboard too.
#pragma once

#include <Qt>

class QLineEdit;
class QToolButton;
class QWidget;

namespace zq {

// One arrow of a spin pair (Qt::UpArrow or Qt::DownArrow), 18 x 11, repeating while held.
// Bind it to its box with BindSpinArrows (BoxWithSpin does).
QToolButton* SpinArrow(Qt::ArrowType type, QWidget* parent);

// Gives an arrow pair made by SpinArrow its box: a press on an arrow puts the keyboard in the
// box (or leaves it there).
void BindSpinArrows(QLineEdit* box, QToolButton* up, QToolButton* down);

// The box and its arrows in one widget, the arrows stacked right of the box and bound to it;
// the Up and Down keys in the box click the arrows.
QWidget* BoxWithSpin(QLineEdit* box, QToolButton* up, QToolButton* down, QWidget* parent);

}  // namespace zq
