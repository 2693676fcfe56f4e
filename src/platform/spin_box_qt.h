// A text box with a spin arrow pair beside it. The arrows are not bound to the box: each
// arrow's click handler reads the box and writes it back (the window's own rule). They take
// no focus; the Up and Down keys in the box press them, so the box steps from the keyboard.
#pragma once

#include <Qt>

class QLineEdit;
class QToolButton;
class QWidget;

namespace zq {

// One arrow of a spin pair (Qt::UpArrow or Qt::DownArrow), repeating while held.
QToolButton* SpinArrow(Qt::ArrowType type, QWidget* parent);

// The box and its arrows in one widget, the arrows stacked right of the box; the Up and
// Down keys in the box click the arrows.
QWidget* BoxWithSpin(QLineEdit* box, QToolButton* up, QToolButton* down, QWidget* parent);

}  // namespace zq
