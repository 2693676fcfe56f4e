// What the busy state does to the user's input: while it is on, the windows that were shown
// when it began take no mouse or keyboard input, so that no second command starts while one
// runs. They are not switched off: the keyboard stays where it is and nothing has to be handed
// back afterwards, and the press or key that was under way when the busy state began (the click
// that left a box whose rule holds the busy state) goes on to its control. A window shown while
// the program is busy (the progress window, a message) takes input as usual.
//  - Input that arrives for a held window while the program is busy is dropped, as a switched
//    off window drops it, except the release of a mouse button pressed before the busy state
//    began: it is delivered when the state ends, so that the click completes.
//  - Esc pressed meanwhile asks the running operation to stop (cancelFlag).
//  - The window system's close request to a held window (its close box) is refused meanwhile;
//    the program still closes its own windows (a dialog's OK or Cancel that ran a step).
//  - The pointer lights up nothing in a held window and shows no hint there: the status line
//    keeps the text of the running operation.
//  - A control that repeats while it is held down (a spin arrow, a slider's track, a text box
//    whose selection runs on while the pointer is held beyond its edge) takes no repeat while a
//    step runs, nor once the mouse button that holds it has been let go: each step of a held
//    arrow begins after the last one has ended, and the arrow stops when it is let go. Busy or
//    not, the input that has reached the program goes in before each repeat, so that a release
//    made while a step let no events run ends the repeat.
//  - Busy or not, such a control is let go of (without the step a click would make) as soon as
//    its release can no longer reach it: a modal window comes over its window, a menu or a
//    dropped-down list opens, another control takes the mouse, or the program's windows are
//    left for another program's. A window of the program coming in front (the progress
//    window of a step) leaves it held. A text box whose text was dragged out of it is let go of
//    once the button is up: the drag took the release, and the box's repeat would begin another
//    drag, which, under the window system, would take every key and click of the program while
//    it waited for a release that has already come. The box keeps its text selected.
#pragma once

#include <QObject>
#include <functional>

namespace zq {

// Starts watching the user's input (the busy state's Qt service does when it is made), so that
// a click whose press is on its way to its control when a step begins is known. Also:
//  - A release that comes before its press has reached its control (a quick click whose press
//    left a box, and the box's rule let events run) waits for the press, busy or not, so that
//    the control clicked gets its click after the rule.
void WatchUserInput();

// Begins (true) or ends (false) holding the input; the busy state's Qt service calls it at the
// outermost SetBusy(true) and at the matching last SetBusy(false). Safe at any time, also while
// windows go.
void HoldUserInput(bool hold);

// True while input to the windows shown when the busy state began is held.
bool UserInputHeld();

// Runs `call` once control is back in the event loop and no step runs: at once from there when
// the program is idle, else after the busy state (and the click it held back) has ended. Nothing
// runs when `context` has gone meanwhile. For work a handler leaves for later that starts a
// command of its own (a redraw, a window opened).
void RunWhenIdle(QObject* context, std::function<void()> call);

}  // namespace zq
