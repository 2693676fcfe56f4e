// Status line and the nested busy state.
#pragma once

#include <string_view>

namespace zq {

// Shows text on the main window's status line ("" clears it).
void SetStatusText(std::string_view text);

// Nests: the outermost SetBusy(true) shows the hourglass and holds the user's input back from
// the windows shown (no second command starts; the keyboard stays where it is); the matching
// last SetBusy(false) lets it through again. A SetBusy(false) without a matching true
// re-enables every window too; the depth never falls below zero.
void SetBusy(bool busy);
int BusyDepth();
// True while the busy state is on (hint handlers show no hint then).
bool IsBusy();
void ResetBusy();

}  // namespace zq
