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
//  - The window system's close request to a held window (its close box) is refused meanwhile.
#pragma once

namespace zq {

// Begins (true) or ends (false) holding the input; the busy state's Qt service calls it at the
// outermost SetBusy(true) and at the matching last SetBusy(false). Safe at any time, also while
// windows go.
void HoldUserInput(bool hold);

// True while input to the windows shown when the busy state began is held.
bool UserInputHeld();

}  // namespace zq
