#pragma once
// Column assignment as the user makes it: the Assign Column command's dialog, answered by a
// choice of role and its OK.

#include <gtest/gtest.h>

#include <QDialog>

#include "shell/frmTop.h"
#include "support/dialog_answers_qt.h"
#include "worksheet/frmDataWS.h"
#include "worksheet/frmDataWSAssign.h"

namespace zq::test {

// Assigns worksheet column `col` the role `role` through the column assignment dialog, as the
// Assign Column command does (the build follows at once: rebuild on reassign is on).
inline void Assign(frmTop& top, int col, DataRole role) {
  frmDataWS::Existing()->ssData->SetActiveCell(1, col);
  DialogAnswers answers;
  answers.ThenDrive([role](QDialog& d) {
    auto* a = qobject_cast<frmDataWSAssign*>(&d);
    ASSERT_NE(a, nullptr);
    a->optColumnAssign[static_cast<int>(role)]->setChecked(true);
    a->cmdExit->click();
  });
  top.ExecuteToolCommand("ID_AssignColumn");
}

}  // namespace zq::test
