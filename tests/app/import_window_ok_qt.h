// OK of the import window pressed as a user presses it: through the window, shown in front.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>

#include "support/typing_qt.h"
#include "worksheet/frmDataImport.h"

namespace zq::test {

inline void PressImportOk(QDialog& d) {
  auto* w = qobject_cast<frmDataImport*>(&d);
  ASSERT_NE(w, nullptr) << d.objectName().toStdString();
  InFront(&d);
  ClickThroughWindow(w->cmdOK);
}

}  // namespace zq::test
