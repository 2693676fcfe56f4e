// SheetCancelCopy: what Cancel puts back in a sheet window with OK and Cancel (the lag class
// interval sheets, the polygon outline sheet, the secondary-data sheets): the sheet as the last
// OK left it. The copy is taken when the window opens, and it opens on the sheet as OK closed it
// (or as the program put it there since: a project read, a sheet laid out anew). Coming back to
// the window after another one was active, by a press or the Window menu, or restoring it from
// an icon, is no new opening: nothing typed, cleared or imported since the window opened is
// confirmed but by OK, however the user went about meanwhile. OK and Cancel close the window,
// and its next opening takes the copy anew.
//
// Using it: call TakeOnOpening from the window's showEvent, Release when OK or Cancel closes it,
// and PutBack from Cancel before OK's steps run.
#pragma once

#include <memory>

#include "core/sheet.h"

namespace zq {

class Worksheet;

class SheetCancelCopy {
 public:
  // The window shows: the copy is taken when none is held, which is when the window opens.
  // True when it was taken now (a window keeps its own settings with it then).
  bool TakeOnOpening(const Worksheet& ss);
  // Takes the copy again, now: the window's opening steps went on after it was shown (the
  // secondary-data window is prepared once it shows).
  void Take(const Worksheet& ss);
  // OK or Cancel closed the window.
  void Release() { held_ = false; }
  bool Held() const { return held_; }
  // Cancel: the sheet comes back whole as the copy holds it, its current cell too (the first
  // one of a sheet opened empty), not the cell of the entries it drops. A sheet that the
  // program replaced meanwhile is not overwritten. True when the sheet changed.
  bool PutBack(Worksheet& ss) const;

 private:
  Sheet copy_;
  int row_ = 1, col_ = 1;  // the current cell as the window opened
  std::weak_ptr<Sheet> of_;
  bool held_ = false;
};

}  // namespace zq
