// The last look of a long operation at Esc and Cancel, before a step that can no longer be
// stopped: the progress window must not go on offering a Cancel that the operation would not
// take.
#pragma once

#include <string_view>

#include "core/services.h"

namespace zq {

// What a progress service does at that last look (the program's progress window has it).
class ProgressLastLook {
 public:
  virtual ~ProgressLastLook() = default;
  // True when the user asked the operation to stop (it stops there). Otherwise Cancel is greyed
  // and the label (`label`) says that the step cannot be cancelled; Begin offers Cancel again.
  virtual bool LastCancelCheck(std::string_view label) = 0;
};

// The last look through the installed progress service; a service without one of its own looks
// as CancelRequested does and shows `label`.
inline bool LastCancelCheck(std::string_view label) {
  ProgressService& progress = Services::Progress();
  if (auto* last = dynamic_cast<ProgressLastLook*>(&progress)) return last->LastCancelCheck(label);
  if (progress.CancelRequested()) return true;
  progress.SetLabel(label);
  return false;
}

}  // namespace zq
