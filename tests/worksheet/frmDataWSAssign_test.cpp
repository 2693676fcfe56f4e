// The column assignment dialog, the follow-up of AssignDataColumns, the filter dialog's
// bounds, and the warning notice, offscreen.
#include "worksheet/frmDataWSAssign.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/status.h"
#include "data_worksheet_fixture.h"
#include "support/pointer_qt.h"
#include "support/typing_qt.h"
#include "worksheet/frmFilter.h"
#include "worksheet/frmWarningNotice.h"
#include "worksheet/worksheet_commands.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

QRadioButton* Option(frmDataWSAssign& d, DataRole r) { return d.optColumnAssign[static_cast<int>(r)]; }

TEST_F(DataWorksheetTest, AssignmentDialogShowsTheColumnAndItsRole) {
  auto& s = State();
  s.wsXField = 2;
  s.wsZField = 5;
  s.wsCurrentColumn = 5;
  sheet().SetText(-998, 5, "depth");
  frmDataWSAssign d(*w->ssData);
  EXPECT_EQ(d.windowTitle(), "Column 5 Assignment");
  EXPECT_EQ(d.lblColumnName->text(), "Column 5 name:");
  EXPECT_EQ(d.lblAssign->title(), "Assign column 5 as");
  EXPECT_EQ(d.txtColumnName->text(), "depth");
  EXPECT_TRUE(Option(d, DataRole::Z)->isChecked());
  const char* captions[] = {"None", "Sample ID", "X Coordinate", "Y Coordinate", "Z (Primary Variate)",
                            "Z2 (Covariate)", nullptr, "External Drift"};
  for (int k = 0; k < 8; ++k) {
    if (!captions[k]) {
      EXPECT_EQ(d.optColumnAssign[k], nullptr);
      continue;
    }
    EXPECT_EQ(d.optColumnAssign[k]->text(), captions[k]);
  }
  EXPECT_EQ(d.chkRebuildOnReassign->text(), "Rebuild automatically when reassign");
  EXPECT_EQ(d.cmdExit->text(), "&OK");
}

TEST_F(DataWorksheetTest, AssignmentMovesTheRoleAndMarksWhatBecameStale) {
  auto& s = State();
  s.wsXField = 2;
  s.wsYField = 3;
  s.wsZField = 5;
  s.wsFilterXMin = s.wsFilterZMin = s.wsFilterYMin = 1;
  s.semLagSettingsZ.activeLag = 10;
  s.krgSettings.requestedXMin = 0;
  s.wsCurrentColumn = 5;
  {
    frmDataWSAssign d(*w->ssData);
    Option(d, DataRole::X)->setChecked(true);
    d.cmdExit->click();
  }
  EXPECT_EQ(s.wsXField, 5);
  EXPECT_EQ(s.wsZField, 0);  // column 5 keeps one role
  EXPECT_EQ(sheet().Text(-999, 5), "X Coord");
  EXPECT_EQ(sheet().Text(-999, 2), "");
  EXPECT_EQ(s.wsFilterXMin, missingMarker);
  EXPECT_EQ(s.wsFilterZMin, missingMarker);
  EXPECT_EQ(s.wsFilterYMin, 1);
  EXPECT_EQ(s.semLagSettingsZ.activeLag, missingMarker);
  EXPECT_EQ(s.krgSettings.requestedXMin, missingMarker);
  EXPECT_TRUE(s.wsRebuildNeeded);
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(s.cancelFlag);

  // Same role, same name: no reset, but the project counts as modified.
  s.parametersChanged = false;
  {
    frmDataWSAssign d(*w->ssData);
    d.cmdExit->click();
  }
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(s.parametersChanged);

  // Renaming the X column marks the arrays stale; renaming an unassigned column does not.
  s.wsRebuildNeeded = false;
  {
    frmDataWSAssign d(*w->ssData);
    d.txtColumnName->setText("Easting");
    d.cmdExit->click();
  }
  EXPECT_EQ(sheet().Text(-998, 5), "Easting");
  EXPECT_TRUE(s.wsRebuildNeeded);
  s.wsRebuildNeeded = false;
  s.wsCurrentColumn = 9;
  {
    frmDataWSAssign d(*w->ssData);
    d.txtColumnName->setText("note");
    d.cmdExit->click();
  }
  EXPECT_FALSE(s.wsRebuildNeeded);

  // "None" for the only Y column makes the data one-dimensional.
  s.data2D = true;
  s.wsCurrentColumn = 3;
  {
    frmDataWSAssign d(*w->ssData);
    Option(d, DataRole::None)->setChecked(true);
    d.cmdExit->click();
  }
  EXPECT_EQ(s.wsYField, 0);
  EXPECT_FALSE(s.data2D);
}

TEST_F(DataWorksheetTest, Z2AndDriftExcludeEachOther) {
  auto& s = State();
  s.wsZ2Field = 4;
  s.wsCurrentColumn = 6;
  {
    frmDataWSAssign d(*w->ssData);
    EXPECT_FALSE(Option(d, DataRole::Drift)->isEnabled());
    EXPECT_TRUE(Option(d, DataRole::Z2)->isEnabled());
  }
  s.wsCurrentColumn = 4;
  {
    frmDataWSAssign d(*w->ssData);
    EXPECT_TRUE(Option(d, DataRole::Drift)->isEnabled());
    EXPECT_TRUE(Option(d, DataRole::Z2)->isEnabled());
    Option(d, DataRole::Drift)->setChecked(true);
    d.cmdExit->click();
  }
  EXPECT_EQ(s.wsDriftField, 4);
  EXPECT_EQ(s.wsZ2Field, 0);
  s.wsCurrentColumn = 7;
  frmDataWSAssign d(*w->ssData);
  EXPECT_FALSE(Option(d, DataRole::Z2)->isEnabled());
  EXPECT_TRUE(Option(d, DataRole::Drift)->isEnabled());
}

TEST_F(DataWorksheetTest, AssignmentCancelChangesNothing) {
  auto& s = State();
  s.wsCurrentColumn = 3;
  sheet().SetText(-998, 3, "V");
  frmDataWSAssign d(*w->ssData);
  Option(d, DataRole::X)->setChecked(true);
  d.txtColumnName->setText("W");
  d.chkRebuildOnReassign->setChecked(false);
  d.show();
  d.close();  // the close box presses Cancel
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(s.wsXField, 1);
  EXPECT_EQ(s.wsZField, 3);
  EXPECT_EQ(sheet().Text(-998, 3), "V");
  EXPECT_TRUE(s.wsRebuildOnReassign);
  EXPECT_FALSE(s.wsRebuildNeeded);
  EXPECT_FALSE(s.parametersChanged);
}

TEST_F(DataWorksheetTest, AssignDataColumnsRebuildsOrWarnsAboutTheFilter) {
  LoadWalker();
  auto& s = State();
  // Assigning U as Z2 with automatic rebuild builds the arrays at once. (U was not measured
  // at every sample: the build asks whether to go on.)
  services.messages.Answer(MsgAnswer::OK);
  s.wsCurrentColumn = kWalkerU;
  DriveDialogs([](QDialog& d) {
    auto& a = static_cast<frmDataWSAssign&>(d);
    a.optColumnAssign[static_cast<int>(DataRole::Z2)]->setChecked(true);
    a.cmdExit->click();
  });
  w->AssignDataColumns();
  EXPECT_EQ(s.wsZ2Field, kWalkerU);
  EXPECT_TRUE(s.dataBuilt);
  EXPECT_FALSE(w->RebuildLooksOutOfDate());

  // With the filter on, moving X warns and opens the filter again.
  s.wsFilterOn = true;
  w->chkFilterData->setChecked(true);
  s.wsFilterXMin = 8, s.wsFilterXMax = 251, s.wsFilterYMin = 8, s.wsFilterYMax = 291;
  s.wsFilterZMin = 0, s.wsFilterZMax = 2000, s.wsFilterZ2Min = -99, s.wsFilterZ2Max = 6000;
  s.wsCurrentColumn = kWalkerId;
  services.messages.Answer(MsgAnswer::OK);  // the warning
  services.messages.Answer(MsgAnswer::OK);  // the build's question
  int filterOpened = 0;
  DriveDialogs([&](QDialog& d) {
    if (auto* a = qobject_cast<frmDataWSAssign*>(&d)) {
      a->optColumnAssign[static_cast<int>(DataRole::X)]->setChecked(true);
      a->cmdExit->click();
    } else if (auto* f = qobject_cast<frmFilter*>(&d)) {
      ++filterOpened;
      f->cmdOK->click();
    }
  });
  w->AssignDataColumns();
  EXPECT_TRUE(services.messages.Saw(
      "Your originally-assigned columns were filtered.  Please recheck that filter values are correct.",
      "Zequira Alert"));
  EXPECT_EQ(filterOpened, 1);
  EXPECT_EQ(s.wsXField, kWalkerId);
  EXPECT_DOUBLE_EQ(s.wsFilterXMin, 1);  // the ID column's range
  EXPECT_DOUBLE_EQ(s.wsFilterXMax, 470);
  EXPECT_FALSE(s.cancelFlag);
}

// A bound is edited at full precision; a box focused and left unedited, or left with a text
// that is no number, keeps the stored bound; Esc on an unedited box closes the dialog.
TEST_F(DataWorksheetTest, FilterBoxLeftUneditedKeepsTheStoredBound) {
  auto& s = State();
  s.wsXField = 1;
  s.wsYField = 0;
  s.wsZField = 2;
  for (int r = 1; r <= 4; ++r) {
    sheet().SetNumber(r, 1, r * 10);
    sheet().SetNumber(r, 2, r);
  }
  s.wsFilterXMin = 10;
  s.wsFilterXMax = 22.126;
  frmFilter f(sheet());
  ASSERT_FALSE(f.loadFailed());
  test::InFront(&f);
  QLineEdit* box = f.txtMax[0];
  ASSERT_EQ(box->text(), "22.13");
  for (const char* typed : {"", "-"}) {
    SCOPED_TRACE(typed);
    ASSERT_EQ(test::ClickOn(box), box);
    EXPECT_EQ(box->text(), "22.126");
    if (*typed) {
      test::SelectAllText();
      test::TypeKeys(typed);
    }
    ASSERT_EQ(test::ClickOn(f.txtMin[0]), f.txtMin[0]);
    EXPECT_EQ(s.wsFilterXMax, 22.126);
    EXPECT_EQ(box->text(), "22.13");
  }
  // Esc in the unedited box keeps the dialog; from a button it is Cancel.
  ASSERT_EQ(QApplication::focusWidget(), f.txtMin[0]);
  test::PressKey(Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  ASSERT_EQ(test::TabTo(f.cmdCancel), f.cmdCancel);  // a click would press it
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(s.cancelFlag);
}

TEST_F(DataWorksheetTest, FilterBoundsCommitResetAndCancel) {
  auto& s = State();
  s.wsXField = 1;
  s.wsYField = 0;
  s.wsZField = 2;
  for (int r = 1; r <= 4; ++r) {
    sheet().SetNumber(r, 1, r * 10);
    sheet().SetNumber(r, 2, r);
  }
  sheet().SetText(5, 1, "1000");               // text never counts
  sheet().SetNumber(6, 1, 5000);
  sheet().SetMissing(6, 1, true);               // nor does a missing-marked cell
  sheet().SetNumber(1, 2, missingMarker);       // -999 starts the Z range like any value
  frmFilter f(sheet());
  ASSERT_FALSE(f.loadFailed());
  EXPECT_DOUBLE_EQ(s.wsDataXMin, 10);
  EXPECT_DOUBLE_EQ(s.wsDataXMax, 40);
  EXPECT_DOUBLE_EQ(s.wsDataZMin, -999);
  EXPECT_FALSE(f.pnlRow[1]->isVisibleTo(&f));

  struct Case {
    bool isMin;
    const char* text;
    double stored;
  };
  // Bounds of X start at 10..40.
  const Case cases[] = {{true, "50", 40}, {true, "15", 15}, {false, "5", 15}, {false, "35", 35},
                        {true, "", 15},   {true, "-", 15},  {false, "1e2", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s.textBeforeEdit = c.isMin ? "15" : "35";
    EXPECT_DOUBLE_EQ(CommitFilterBound(0, c.isMin, c.text, s.textBeforeEdit), c.stored);
  }
  f.cmdReset[2]->click();
  EXPECT_DOUBLE_EQ(s.wsFilterZMin, -999);
  s.wsFilterZMax = 3;
  f.cmdResetAll->click();
  EXPECT_DOUBLE_EQ(s.wsFilterXMax, 40);
  EXPECT_DOUBLE_EQ(s.wsFilterZMax, 4);
  f.cmdCancel->click();
  // Cancel at a first opening puts the unset bounds back.
  EXPECT_EQ(s.wsFilterXMin, missingMarker);
  EXPECT_EQ(s.wsFilterXMax, missingMarker);
  EXPECT_TRUE(s.cancelFlag);

  // OK without edits at a first opening reports a change; a second opening does not.
  s.cancelFlag = false;  // callers clear it before opening the dialog
  {
    frmFilter g(sheet());
    g.cmdOK->click();
    EXPECT_FALSE(s.cancelFlag);
    EXPECT_TRUE(s.parametersChanged);
  }
  s.parametersChanged = false;
  s.cancelFlag = false;
  frmFilter h(sheet());
  h.cmdOK->click();
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_FALSE(s.parametersChanged);
}

TEST_F(DataWorksheetTest, FilterRefusesAColumnWithoutValues) {
  State().wsXField = 1;
  State().wsZField = 2;
  sheet().SetNumber(1, 1, 3);
  sheet().SetText(1, 2, "n/a");
  frmFilter f(sheet());
  EXPECT_TRUE(f.loadFailed());
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_TRUE(services.messages.Saw("Sorry, there are no valid values in column 2 to filter; filter cannot be initialized."));
  EXPECT_EQ(State().wsFilterXMin, missingMarker);
  EXPECT_EQ(services.progress.begins, 0);
}

TEST_F(DataWorksheetTest, WarningNoticeReportsTheChoice) {
  State().cancelFlag = true;
  DriveDialogs([](QDialog& d) {
    auto& n = static_cast<frmWarningNotice&>(d);
    EXPECT_EQ(n.windowTitle(), "Zequira Warning Notice");
    EXPECT_FALSE(State().cancelFlag);
    EXPECT_EQ(n.lblWarning->text(), "Grid order note");
    test::InFront(&n);
    test::ClickMark(n.chkDontdisplay);
    EXPECT_TRUE(n.chkDontdisplay->isChecked());
    test::ClickThroughWindow(n.cmdOK);
  });
  EXPECT_TRUE(frmWarningNotice::Show("Grid order note"));
  // OK with the box clear leaves the warning on.
  DriveDialogs([](QDialog& d) {
    auto& n = static_cast<frmWarningNotice&>(d);
    test::InFront(&n);
    test::ClickThroughWindow(n.cmdOK);
  });
  EXPECT_FALSE(frmWarningNotice::Show("Grid order note"));
  // The close box with the box ticked leaves the warning on.
  DriveDialogs([](QDialog& d) {
    auto& n = static_cast<frmWarningNotice&>(d);
    test::InFront(&n);
    test::ClickMark(n.chkDontdisplay);
    test::ClickCloseBox(&n);
  });
  EXPECT_FALSE(frmWarningNotice::Show("Grid order note"));
  EXPECT_EQ(frmWarningNotice(nullptr).chkDontdisplay->text(), "Don't display this warning in the future");
}

// The pointer over OK names it; from OK onto the notice's own background, the line clears;
// back onto OK, it names it again. Nothing changes while the program is busy.
TEST_F(DataWorksheetTest, WarningNoticeHintsFollowThePointer) {
  DriveDialogs([this](QDialog& d) {
    auto& n = static_cast<frmWarningNotice&>(d);
    test::InFront(&n);
    test::MoveThroughWindow(n.cmdOK, n.cmdOK->rect().center());
    EXPECT_EQ(services.status.current, "Close window");
    test::MoveThroughWindow(&n, test::BackgroundPoint(&n));
    EXPECT_EQ(services.status.current, "") << "the notice's background clears the line";
    test::MoveThroughWindow(n.cmdOK, n.cmdOK->rect().center());
    EXPECT_EQ(services.status.current, "Close window");
    SetBusy(true);
    test::MoveThroughWindow(&n, test::BackgroundPoint(&n));
    EXPECT_EQ(services.status.current, "Close window");
    SetBusy(false);
    test::ClickThroughWindow(n.cmdOK);
  });
  frmWarningNotice::Show("Grid order note");
}

}  // namespace
}  // namespace zq
