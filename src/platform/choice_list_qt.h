// A drop-down list whose entry is only ever chosen: a click on an entry of the open list, or
// the arrow keys and Enter, choose as always; a typed character never picks the entry it
// begins (closed or open), nor does one held with Alt, Ctrl or Meta that no access key or
// shortcut of the window claimed; the mouse wheel over the closed list leaves the choice
// alone and scrolls the window under it instead. A list whose choice reloads a file or
// applies a preset would otherwise act on a stray key or on a turn of the wheel meant for
// the window.
#pragma once

class QComboBox;

namespace zq {

void InstallChoiceOnlyList(QComboBox* list);

}  // namespace zq
