#pragma once
// Column assignment as the user makes it: the Assign Column command's dialog, answered by a
// choice of role and its OK; or a click on a column's assignment row, which opens it.

#include <gtest/gtest.h>

#include <QDialog>
#include <QRadioButton>
#include <QTest>

#include "platform/Worksheet.h"
#include "shell/frmTop.h"
#include "support/dialog_answers_qt.h"
#include "worksheet/frmDataWS.h"
#include "worksheet/frmDataWSAssign.h"

namespace zq::test {

// The column assignment dialog's answer that follows: `role` chosen, then OK.
inline void ChooseRoleThenOk(DialogAnswers& answers, DataRole role) {
  answers.ThenDrive([role](QDialog& d) {
    auto* a = qobject_cast<frmDataWSAssign*>(&d);
    ASSERT_NE(a, nullptr);
    a->optColumnAssign[static_cast<int>(role)]->setChecked(true);
    a->cmdExit->click();
  });
}

// Assigns worksheet column `col` the role `role` through the column assignment dialog, as the
// Assign Column command does (the build follows at once: rebuild on reassign is on).
inline void Assign(frmTop& top, int col, DataRole role) {
  frmDataWS::Existing()->ssData->SetActiveCell(1, col);
  DialogAnswers answers;
  ChooseRoleThenOk(answers, role);
  top.ExecuteToolCommand("ID_AssignColumn");
}

// A click on the assignment row (the second header row) of a column of the data worksheet.
inline void ClickAssignmentRow(Worksheet* sheet, int col) {
  SheetHeaderView* header = sheet->columnHeader();
  const int x = header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2;
  int y = 0;
  while (y < header->height() && header->HeaderRowAt(y) != 1) ++y;
  ASSERT_EQ(header->HeaderRowAt(y + 2), 1);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y + 2));
}

// Assigns a column of the data worksheet the role `role` as the user does on its assignment
// row: a click there, the role chosen in the dialog that opens, OK.
inline void AssignOnItsRow(Worksheet* sheet, int col, DataRole role) {
  DialogAnswers answers;
  ChooseRoleThenOk(answers, role);
  ClickAssignmentRow(sheet, col);
}

}  // namespace zq::test
