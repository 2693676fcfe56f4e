// Status line and nested busy state over the installed status service.
#include "core/status.h"

#include "core/services.h"

namespace zq {
namespace {
int busyDepth = 0;
bool busyFlag = false;
}  // namespace

void SetStatusText(std::string_view text) { Services::Status().SetStatusText(text); }

void SetBusy(bool busy) {
  if (busy) {
    if (++busyDepth == 1) {
      busyFlag = true;
      Services::Status().SetBusyShown(true);
    }
    return;
  }
  if (--busyDepth > 0) return;
  // The last leave, or a leave without a matching enter: everything is enabled again.
  busyDepth = 0;
  busyFlag = false;
  Services::Status().SetBusyShown(false);
}

int BusyDepth() { return busyDepth; }

bool IsBusy() { return busyFlag; }

void ResetBusy() {
  if (busyDepth > 0) Services::Status().SetBusyShown(false);
  busyDepth = 0;
  busyFlag = false;
}

}  // namespace zq
