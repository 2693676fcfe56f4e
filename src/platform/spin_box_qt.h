// A text box with a spin arrow pair beside it. The arrows are not bound to the box's value:
// each arrow's click handler reads the box or the stored value and writes the box (the window's
// own rule). The arrows take no focus, and a press on one moves no keyboard: a box that has it
// keeps it. What was typed into a box of the window is judged before a step, as leaving the box
// would judge it, except in the arrow's own box when its step reads the typed text. The Up and
// Down keys in a box bound to arrows step exactly as its arrows do, typed text and all. An arrow
// held down steps by its repeat until it is let go, or until its release can no longer reach
// it (a dialog over it: platform/busy_input_qt.h); letting it go steps no more.
#pragma once

#include <Qt>

class QLineEdit;
class QToolButton;
class QWidget;

namespace zq {

// One arrow of a spin pair (Qt::UpArrow or Qt::DownArrow), 18 x 11, repeating while held.
// Bind it to its box with BindSpinArrows (BoxWithSpin does).
QToolButton* SpinArrow(Qt::ArrowType type, QWidget* parent);

// What Esc and Ctrl+Z put back in a box that has the keyboard after a step of its arrows.
enum class StepUndo {
  TextAtFocus,     // the text the box held when it got the keyboard (or when last judged)
  TextBeforeStep,  // the text the box held just before the step
};

// What a step of the arrows works from.
enum class StepFrom {
  TypedText,    // the box's text, typed or not: the entry is judged by the step itself
  StoredValue,  // the stored value: what was typed into the box is judged first (its rule, its
                // refusal), as leaving the box would judge it, then the step goes on from it
};

// Gives an arrow pair made by SpinArrow its box, whose entry helper is told of the steps that
// write the box while it has the keyboard, and whose Up and Down keys step through the arrows.
void BindSpinArrows(QLineEdit* box, QToolButton* up, QToolButton* down, StepFrom from,
                    StepUndo undo = StepUndo::TextAtFocus);

// The box and its arrows in one widget, the arrows stacked right of the box and bound to it.
QWidget* BoxWithSpin(QLineEdit* box, QToolButton* up, QToolButton* down, QWidget* parent,
                     StepFrom from = StepFrom::TypedText);

}  // namespace zq
