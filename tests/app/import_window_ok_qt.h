// OK of the import window, and Append to End of the question that follows it, pressed as a user
// presses them: through the window, shown in front.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>

#include "support/typing_qt.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportAppend.h"

namespace zq::test {

inline void PressImportOk(QDialog& d) {
  auto* w = qobject_cast<frmDataImport*>(&d);
  ASSERT_NE(w, nullptr) << d.objectName().toStdString();
  InFront(&d);
  ClickThroughWindow(w->cmdOK);
}

inline void PressAppendToEnd(QDialog& d) {
  auto* q = qobject_cast<frmDataImportAppend*>(&d);
  ASSERT_NE(q, nullptr) << d.objectName().toStdString();
  InFront(&d);
  ClickThroughWindow(q->cmdAppend);
}

}  // namespace zq::test
