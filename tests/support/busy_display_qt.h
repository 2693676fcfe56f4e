// The busy state in a window test as the program shows it: besides the scripted status
// service's record, the program's own status service holds the user's input back from the
// windows shown while busy, so that a test that moves the keyboard by a click or Tab meets
// what the busy state of a box's leave rule does to it.
#pragma once

#include <QMainWindow>

#include "platform/qt_services.h"
#include "support/scripted_services.h"

namespace zq::test {

class BusyShownAsTheProgramShowsIt {
 public:
  BusyShownAsTheProgramShowsIt(ScriptedStatus& status, QMainWindow* main) : status_(status), shown_(main) {
    status_.onScreen = [this](bool busy) { shown_.SetBusyShown(busy); };
  }
  ~BusyShownAsTheProgramShowsIt() { status_.onScreen = {}; }
  BusyShownAsTheProgramShowsIt(const BusyShownAsTheProgramShowsIt&) = delete;
  BusyShownAsTheProgramShowsIt& operator=(const BusyShownAsTheProgramShowsIt&) = delete;

 private:
  ScriptedStatus& status_;
  QtStatusService shown_;
};

}  // namespace zq::test
