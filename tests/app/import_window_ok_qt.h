// OK of the import window, and Append to End of the question that follows it, pressed as a user
// presses them: through the window, shown in front.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>

#include "support/dialog_answers_qt.h"
#include "support/scripted_services.h"
#include "support/typing_qt.h"
#include "worksheet/frmDataWS.h"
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

// Import file... of the data worksheet, `file`, OK, Append to End, each pressed through its
// window; after a stopped import the file dialog comes again, and is closed.
inline void AppendThroughTheImport(frmDataWS* ws, ScriptedFileDialogs& dialogs, const std::string& file) {
  dialogs.Choose(file, 3);
  dialogs.Choose("");
  DialogAnswers answers;
  answers.ThenDrive(PressImportOk).ThenDrive(PressAppendToEnd);
  InFront(ws);
  ClickThroughWindow(ws->cmdSelectFile);
  LetEventsRun();
  EXPECT_EQ(answers.remaining(), 0);
}

}  // namespace zq::test
