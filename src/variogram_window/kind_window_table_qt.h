// The table of windows that exist once per analysed variable and statistic kind (the
// expanded graph windows and the values worksheets): an entry holds its window while the
// window exists and empties itself when the window is deleted.
#pragma once

#include <QPointer>
#include <array>

#include "semivariance/semivariance_state.h"
#include "shell/frmTop.h"

namespace zq {

template <class W>
class KindWindowTable {
 public:
  // The loaded window of a variable and kind; null for none or a kind outside 1..11.
  W* Loaded(AnalysisVariable v, int kind) {
    if (kind < 1 || kind > 11) return nullptr;
    W* w = Entry(v, kind);
    return w && w->isLoaded() ? w : nullptr;
  }
  // The loaded window, or a new one loaded into the main window and then filled by `fill`.
  // A window that is being unloaded is left to its frame, which deletes it.
  template <class Fill>
  W* Open(AnalysisVariable v, int kind, Fill fill) {
    if (kind < 1 || kind > 11) return nullptr;
    if (W* w = Loaded(v, kind)) return w;
    auto* w = new W(v, kind);
    Entry(v, kind) = w;
    if (frmTop* top = frmTop::Instance()) top->LoadChild(w);
    fill(*w);
    return w;
  }
  // Unloads every window of the variable.
  void UnloadAll(AnalysisVariable v) {
    for (int kind = 1; kind <= 11; ++kind) {
      W* w = Entry(v, kind);
      Entry(v, kind) = nullptr;
      if (w && w->isLoaded()) w->exitWindow();
    }
  }
  // A window going away empties its own entry only.
  void Forget(AnalysisVariable v, int kind, const W* w) {
    if (kind >= 1 && kind <= 11 && Entry(v, kind) == w) Entry(v, kind) = nullptr;
  }

 private:
  QPointer<W>& Entry(AnalysisVariable v, int kind) { return tables_[static_cast<int>(v) - 1][kind - 1]; }
  std::array<std::array<QPointer<W>, 11>, 3> tables_;
};

}  // namespace zq
