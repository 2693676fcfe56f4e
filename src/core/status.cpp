// Status line and nested busy state over the installed status service.
#include "core/status.h"

#include "core/services.h"

namespace zq {
namespace {
int busyDepth = 0;
}

void SetStatusText(std::string_view text) { Services::Status().SetStatusText(text); }

void SetBusy(bool busy) {
  if (busy) {
    if (busyDepth++ == 0) Services::Status().SetBusyShown(true);
  } else if (busyDepth > 0) {
    if (--busyDepth == 0) Services::Status().SetBusyShown(false);
  }
}

int BusyDepth() { return busyDepth; }

void ResetBusy() {
  if (busyDepth > 0) Services::Status().SetBusyShown(false);
  busyDepth = 0;
}

}  // namespace zq
