// The secondary-data column assignment dialog offscreen: its rows by purpose and data, the
// checks of OK, the remembered texts and defaults, and Cancel.
#include "worksheet/frmDataImportWSAssignSecondary.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "data_worksheet_fixture.h"
#include "support/typing_qt.h"

namespace zq {
namespace {

using SecondaryAssignDialog = test::DataWorksheetTest;

// Works the dialog that assigns worksheet columns to the secondary data through its check boxes,
// number boxes, arrows and buttons. Rows 0 and 1 are X and Y, rows 2 and 3 the data columns, and
// which of them are shown follows from the purpose, the kriging type and the data's dimension in
// State(), so these are set before a dialog is constructed. OK refuses a missing or doubled column
// with a message and stays open; otherwise it stores the columns in the state, the preferences and
// the settings. Cancel puts the state's columns back.
TEST_F(SecondaryAssignDialog, RowsFollowThePurposeTheKrigingTypeAndTheData) {
  AnalysisState& s = State();
  struct Case {
    int purpose, krigingType;
    bool data2D;
    std::array<bool, 4> shown;
    const char* value1;
  } cases[] = {
      {kSecDrift, kKrigOrdinary, true, {true, true, true, false}, "Drift"},
      {kSecNonstationaryMeans, kKrigOrdinary, false, {true, false, true, false}, "Nonstationary Mean"},
      {kSecJackknife, kKrigExternalDrift, true, {true, true, true, true}, "Z"},
      {kSecGridPoints, kKrigOrdinary, true, {true, true, false, false}, ""},
      {kSecLocalMeans, kKrigOrdinary, true, {true, true, true, false}, "Locally Varying Means"},
  };
  for (const Case& c : cases) {
    s.krgSecondaryDataPurpose = c.purpose;
    s.krgSettings.krigingType = c.krigingType;
    s.data2D = c.data2D;
    frmDataImportWSAssignSecondary d(false);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.RowShown(i), c.shown[i]) << c.purpose << " row " << i;
    EXPECT_EQ(d.secondaryDataLabel, c.value1);
    if (c.shown[3]) {
      // Row 3 is shown only in the jackknife case with external drift, where row 2 is Z and this
      // one the drift.
      EXPECT_EQ(d.chk[3]->text(), "Drift");
    }
    d.reject();
  }
}

TEST_F(SecondaryAssignDialog, OkChecksKeepsTheAssignmentAndCancelPutsItBack) {
  AnalysisState& s = State();
  s.data2D = true;
  s.krgSecondaryDataPurpose = kSecDrift;
  // A field of 0 means no column. Row 2 therefore opens unchecked, although its box shows the
  // remembered 7.
  s.wsSecXField = 1, s.wsSecYField = 2, s.wsSecDataField = 0, s.wsSecData2Field = 0;
  services.settings.Set(kSettingsApp, "DialogWSAssignSecondary", "txtSecondaryDataField", "7");
  {
    frmDataImportWSAssignSecondary d(false);
    EXPECT_TRUE(d.chk[0]->isChecked());
    EXPECT_FALSE(d.chk[2]->isChecked());
    EXPECT_EQ(d.txt[2]->text(), "7") << "the number typed at the last OK";
    d.cmdExit->click();
    // Two refusals follow one another: first no column is checked for the drift, then column 2 is
    // given to it while Y already holds column 2.
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(services.messages.Saw("Please specify a column for Drift or press Cancel.", titles::EntryError));
    d.chk[2]->setChecked(true);
    d.txt[2]->setText("2");
    d.cmdExit->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(services.messages.Saw("Entry error: Drift and Y are assigned to the same columns. Please change to "
                                      "unique column assignments or press Cancel."));
    d.cmdCancel->click();
  }
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(s.wsSecDataField, 0) << "Cancel puts back the set of the dialog's opening";
  {
    frmDataImportWSAssignSecondary d(false);
    d.chk[2]->setChecked(true);
    d.txt[2]->setText("5");
    test::InFront(&d);
    test::ClickThroughWindow(d.updUp[2]);
    EXPECT_EQ(d.txt[2]->text(), "6");
    d.txt[1]->setText("64");
    test::ClickThroughWindow(d.updUp[1]);
    EXPECT_EQ(d.txt[1]->text(), "64") << "no wrap at 64";
    d.txt[1]->setText("2");
    d.cmdExit->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  // The typed 5 and one click on the up arrow make 6, which OK writes to the state, the default
  // and the settings store alike.
  EXPECT_EQ(s.wsSecDataField, 6);
  EXPECT_EQ(s.preferences.wsDefaultSecDataField, 6);
  EXPECT_EQ(s.preferences.wsDefaultSecData2Field, 0);
  EXPECT_EQ(services.settings.Get(kSettingsApp, "DialogWSAssignSecondary", "txtSecondaryDataField"), "6");
  EXPECT_EQ(services.settings.Get(kSettingsApp, "DialogWSAssignSecondary", "txtSecondaryData2Field"), "64")
      << "a hidden row keeps its untouched text";

  // A GSLib grid file: X and Y are the grid's, their rows disabled and not checked.
  s.wsSecXField = 0;
  frmDataImportWSAssignSecondary g(true);
  EXPECT_FALSE(g.chk[0]->isEnabled());
  EXPECT_FALSE(g.txt[1]->isEnabled());
  // X has no column here (0), yet OK accepts, because the rows of X and Y take no part in the
  // check when the grid supplies them.
  g.cmdExit->click();
  EXPECT_EQ(g.result(), QDialog::Accepted);
}

// The arrows beside the column numbers of the jackknife sheet's rows (Z and the drift under
// kriging with external drift), pressed with the mouse: one column on or back, not beyond
// 64 or below 0.
TEST_F(SecondaryAssignDialog, SpinArrowsOfTheJackknifeRowsStepTheColumn) {
  AnalysisState& s = State();
  s.data2D = true;
  s.krgSecondaryDataPurpose = kSecJackknife;
  s.krgSettings.krigingType = kKrigExternalDrift;
  const struct {
    int row;
    const char *from, *to;
    bool up;
  } cases[] = {
      {2, "5", "6", true}, {2, "5", "4", false}, {3, "64", "64", true}, {3, "0", "0", false}, {3, "9", "8", false},
  };
  // One dialog serves all the cases, so each case writes its own starting number and a row checked
  // once stays checked for the later ones.
  frmDataImportWSAssignSecondary d(false);
  test::InFront(&d);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " from " + c.from + (c.up ? " up" : " down"));
    ASSERT_TRUE(d.RowShown(c.row));
    // The row is put to use first, by a click on its mark, before its arrows are pressed.
    if (!d.chk[c.row]->isChecked()) test::ClickMark(d.chk[c.row]);
    d.txt[c.row]->setText(c.from);
    test::ClickThroughWindow(c.up ? d.updUp[c.row] : d.updDown[c.row]);
    // The cases from 64 up and from 0 down must leave the number as it was; the others move it by
    // exactly one.
    EXPECT_EQ(d.txt[c.row]->text(), c.to);
  }
  d.reject();
}

}  // namespace
}  // namespace zq
