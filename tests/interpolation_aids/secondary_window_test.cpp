// The secondary-data worksheets as the interpolation window opens them on Walker Lake: their
// layout per purpose, Fill X,Y, Cancel, the covariate and block-size boxes, and the import of
// a GSLib grid file through the import window, read back by a kriging with external drift.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>

#include "aids_window_fixture.h"
#include "support/typing_qt.h"
#include "core/number_format.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/grid_layout.h"
#include "interpolation/secondary_grid.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/kriging_window_view.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "support/dialog_frame_qt.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportWSAssignSecondary.h"
#include "worksheet/frmWarningNotice.h"

namespace zq::test {
namespace {

std::vector<std::string> Titles(const Worksheet* ws) {
  std::vector<std::string> t;
  for (int c = 1; c <= ws->sheet().ColumnCount(); ++c) t.push_back(ws->sheet().Text(Sheet::kFirstHeaderRow, c));
  return t;
}

// An entry typed into a cell as a user types it: a click in the cell, the keys, Enter.
void EnterInCell(Worksheet* ss, int row, int col, const QString& text) {
  ASSERT_EQ(ClickCell(ss, row, col), ss);
  TypeKeys(text);
  PressKey(Qt::Key_Return);
}

using SecondaryWindows = AidsWindowTest;

TEST_F(SecondaryWindows, DefineButtonsOpenOneWorksheetPerPurposeAndFillXYLaysTheGridOut) {
  frmKrig* w = OpenKrigingWindowOnWalkerLake(1);  // X as the drift of the samples
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->cmdKrigDefineDrift->isEnabled());
  ClickThroughWindow(w->cmdKrigDefineDrift);
  frmSecondaryDataWS* d = frmSecondaryDataWS::Existing(kSecDrift);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isShown());
  EXPECT_EQ(d->windowTitle(), "Drift Values");
  EXPECT_EQ(Titles(d->ss), (std::vector<std::string>{"X-Coord", "Y-Coord", "Drift"}));
  EXPECT_TRUE(State().krgSettings.driftDefined);
  EXPECT_EQ(State().krgSecondaryDataPurpose, kSecDrift);
  EXPECT_TRUE(d->cmdFillXY->isEnabled());
  EXPECT_FALSE(d->txtRegression->isVisible());

  // Fill X,Y: the engines' grid, X outer and Y inner.
  ClickThroughWindow(d->cmdFillXY);
  InterpolationSettings run = State().krgSettings;
  LayOutRunGrid(run, State().preferences);
  const Sheet& sh = d->ss->sheet();
  ASSERT_EQ(sh.RowCount(), run.nx * run.ny);
  EXPECT_EQ(sh.Value(1, 1), run.gridXMin);
  EXPECT_EQ(sh.Value(2, 2), run.gridYMin + run.yInterval);
  EXPECT_EQ(sh.Value(run.ny + 1, 1), run.gridXMin + run.xInterval);
  SaveScreenshot(d, "secondary_drift");
  // The coordinates show the decimals of the data worksheet's X column, Y too; without an X
  // column they keep all 14.
  const int xField = State().wsXField;
  ASSERT_GE(xField, 1);
  const int xDecimals = State().wsColumnDecimals[xField - 1];
  ASSERT_NE(xDecimals, 14);
  EXPECT_EQ(sh.Decimals(1, 1), xDecimals);
  EXPECT_EQ(sh.Decimals(2, 2), xDecimals);
  State().wsXField = 0;
  ClickThroughWindow(d->cmdFillXY);
  EXPECT_EQ(sh.Decimals(1, 1), 14);
  EXPECT_EQ(sh.Decimals(2, 2), 14);
  State().wsXField = xField;
  ClickThroughWindow(d->cmdFillXY);
  EXPECT_EQ(sh.Decimals(1, 1), xDecimals);

  // Drift values: X on every node, as the samples' drift; typed entries as a user would.
  Sheet& cells = d->ss->sheet();
  for (int r = 1; r <= cells.RowCount(); ++r) cells.SetNumber(r, 3, cells.Value(r, 1));
  d->ss->Refresh();
  // Letters are not typed at all; keys of a number that make none are refused with a word: the
  // cell keeps its value and is typed into again.
  const double kept = cells.Value(1, 3);
  EnterInCell(d->ss, 1, 3, "--");
  EXPECT_EQ(LastMessage(), "Sorry, \"--\" cannot be entered here; the Drift Values worksheet holds numbers only.");
  EXPECT_DOUBLE_EQ(cells.Value(1, 3), kept) << "an entry that is no number erases nothing";
  ASSERT_TRUE(d->ss->IsCellEditor(QApplication::focusWidget()));
  PressKey(Qt::Key_Escape);
  const QString x1 = QString::number(cells.Value(1, 1) / 10) + "e1";
  EnterInCell(d->ss, 1, 3, x1);
  EXPECT_DOUBLE_EQ(cells.Value(1, 3), cells.Value(1, 1)) << x1.toStdString();
  const double drift1 = cells.Value(1, 3);
  ClickThroughWindow(d->cmdExit);
  EXPECT_FALSE(d->isShown());

  // The Define button again: the same window, its entries kept, not prepared again.
  ClickThroughWindow(w->cmdKrigDefineDrift);
  EXPECT_EQ(frmSecondaryDataWS::Existing(kSecDrift), d);
  EXPECT_DOUBLE_EQ(d->ss->sheet().Value(1, 3), drift1);

  // Cancel puts back the sheet as the last OK left it.
  EnterInCell(d->ss, 2, 3, "77");
  ClickThroughWindow(d->cmdClear);
  EXPECT_EQ(d->ss->sheet().LastDataRow(), 0);
  ClickThroughWindow(d->cmdCancel);
  EXPECT_FALSE(d->isShown());
  EXPECT_DOUBLE_EQ(State().krgSecondaryData[kSecDrift - 1]->Value(1, 3), drift1);
  EXPECT_NE(State().krgSecondaryData[kSecDrift - 1]->Value(2, 3), 77);

  // Kriging with external drift reads the sheet.
  ClickMark(w->chkKrigExternalDrift);
  ASSERT_EQ(State().krgSettings.krigingType, kKrigExternalDrift);
  ClickThroughWindow(w->cmdCalculate);
  EXPECT_TRUE(std::filesystem::exists(dir / "walker.krg")) << LastMessage();

  // The reset of the interpolation settings unloads the window and its sheet.
  InitializeKrigingParameters("All");
  QApplication::processEvents();
  EXPECT_EQ(frmSecondaryDataWS::Existing(kSecDrift), nullptr);
  EXPECT_EQ(State().krgSecondaryData[kSecDrift - 1], nullptr);
}

TEST_F(SecondaryWindows, CovariateBoxesSpecifiedPointsAndJackknifeColumns) {
  frmKrig* w = OpenKrigingWindowOnWalkerLake();
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  s.simSettings.simKrigingType = kSimColocated;
  s.simSettings.varianceReductionFactor = missingMarker;
  s.simSettings.colocatedCorrelation = missingMarker;
  LoadKrigingWindow();
  ASSERT_TRUE(w->cmdSimKrigingSecondaryData->isEnabled());
  ClickThroughWindow(w->cmdSimKrigingSecondaryData);
  frmSecondaryDataWS* c = frmSecondaryDataWS::Existing(kSecCovariate);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Colocated Covariate Values");
  EXPECT_TRUE(c->txtRegression->isVisible());
  EXPECT_FALSE(c->pnlBlockSize->isVisible());
  EXPECT_EQ(c->txtRegression->text(), "");
  EXPECT_EQ(c->txtVarianceReductionFactor->text(), "1.000");
  EXPECT_EQ(s.simSettings.varianceReductionFactor, 1.0);
  Type(c->txtRegression, "0");
  EXPECT_EQ(s.simSettings.colocatedCorrelation, missingMarker) << "0 is refused";
  Type(c->txtRegression, "1.5");
  EXPECT_EQ(s.simSettings.colocatedCorrelation, missingMarker) << "1.5 is refused";
  Type(c->txtRegression, "0.25");
  EXPECT_EQ(s.simSettings.colocatedCorrelation, 0.25);
  EXPECT_EQ(c->txtRegression->text(), "0.250");
  EXPECT_TRUE(services.messages.shown.empty()) << "refusals are silent: " << LastMessage();
  SaveScreenshot(c, "secondary_covariate");
  ClickThroughWindow(c->cmdExit);

  // Specified points: coordinates only, the block size instead of the r2 box, no Fill X,Y.
  ClickMark(w->optInterpolationGrid[1]);
  ASSERT_TRUE(w->cmdDefineGrid->isEnabled());
  ClickThroughWindow(w->cmdDefineGrid);
  frmSecondaryDataWS* g = frmSecondaryDataWS::Existing(kSecGridPoints);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Titles(g->ss), (std::vector<std::string>{"X-Coord", "Y-Coord"}));
  EXPECT_TRUE(g->pnlBlockSize->isVisible());
  EXPECT_FALSE(g->txtRegression->isVisible());
  EXPECT_FALSE(g->cmdFillXY->isEnabled());
  EXPECT_EQ(FromQt(g->txtBlockSizeX->text()),
            FormatNumber(s.krgSettings.blockSizeX, s.preferences.fmtX + "0"));
  Type(g->txtBlockSizeX, "0");
  EXPECT_NE(s.krgSettings.blockSizeX, 0);
  Type(g->txtBlockSizeX, "12.5");
  EXPECT_EQ(s.krgSettings.blockSizeX, 12.5);
  EXPECT_EQ(g->txtBlockSizeX->text(), "12.5");
  ClickThroughWindow(g->cmdExit);

  // Jackknife data under kriging with external drift: Z and the drift.
  ClickMark(w->chkKrigExternalDrift);
  ClickMark(w->optKrigValidationType[1]);
  ASSERT_TRUE(w->cmdDefineJacknife->isEnabled());
  ClickThroughWindow(w->cmdDefineJacknife);
  frmSecondaryDataWS* j = frmSecondaryDataWS::Existing(kSecJackknife);
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(Titles(j->ss), (std::vector<std::string>{"X-Coord", "Y-Coord", "Z", "Drift"}));
  EXPECT_FALSE(j->cmdFillXY->isEnabled());
}

TEST_F(SecondaryWindows, ColumnTitlesStayWholeAtTheSmallestSize) {
  // The co-located covariate window has the widest column of controls ("Variance Reduction
  // Factor" on one line); drift values and specified points stand for the other layouts. Each
  // window dragged down to its smallest size (what its frame allows) shows every column's
  // title whole, the two pixels of the title's margin on each side included.
  frmKrig* w = OpenKrigingWindowOnWalkerLake();
  ASSERT_NE(w, nullptr);
  AnalysisState& s = State();
  s.simSettings.simKrigingType = kSimColocated;
  LoadKrigingWindow();
  struct Case {
    QPushButton* define;
    int purpose;
  };
  ClickMark(w->optInterpolationGrid[1]);
  for (const Case& c : {Case{w->cmdSimKrigingSecondaryData, kSecCovariate}, Case{w->cmdDefineGrid, kSecGridPoints}}) {
    ASSERT_TRUE(c.define->isEnabled()) << c.purpose;
    ClickThroughWindow(c.define);
    frmSecondaryDataWS* d = frmSecondaryDataWS::Existing(c.purpose);
    ASSERT_NE(d, nullptr) << c.purpose;
    ASSERT_TRUE(d->isShown());
    QMdiSubWindow* frame = d->subWindow();
    ASSERT_NE(frame, nullptr);
    frame->resize(frame->minimumSizeHint());
    QApplication::processEvents();
    const Worksheet* ss = d->ss;
    const QFontMetrics fm(ss->columnHeader()->font());
    for (int col = 1; col <= ss->sheet().ColumnCount(); ++col) {
      const QString title = ToQt(ss->sheet().Text(Sheet::kFirstHeaderRow, col));
      EXPECT_GE(ss->columnWidth(col - 1), fm.horizontalAdvance(title) + 4)
          << d->windowTitle().toStdString() << ": \"" << title.toStdString() << "\" cut at " << frame->width()
          << " pixels";
    }
    // The columns still fill the sheet: none runs beyond it.
    int used = 0;
    for (int col = 1; col <= ss->sheet().ColumnCount(); ++col) used += ss->columnWidth(col - 1);
    EXPECT_LE(used, ss->viewport()->width()) << d->windowTitle().toStdString();
    SaveScreenshot(frame, c.purpose == kSecCovariate ? "secondary_covariate_smallest" : "secondary_points_smallest");
    ClickThroughWindow(d->cmdExit);
  }
}

TEST_F(SecondaryWindows, GslibGridImportedThroughTheImportWindowLandsInNodeOrder) {
  frmKrig* w = OpenKrigingWindowOnWalkerLake(1);
  ASSERT_NE(w, nullptr);
  ClickThroughWindow(w->cmdKrigDefineDrift);
  frmSecondaryDataWS* d = frmSecondaryDataWS::Existing(kSecDrift);
  ASSERT_NE(d, nullptr);
  InterpolationSettings grid = State().krgSettings;
  LayOutRunGrid(grid, State().preferences);
  const int nx = grid.nx, ny = grid.ny;
  // A GSLib grid: record r = ix + (iy - 1) * nx (X fastest) holds the value r.
  const std::string path = (dir / "drift.out").string();
  {
    std::ofstream out(path);
    out << "drift from another program\n1\ndrift\n";
    for (int r = 1; r <= nx * ny; ++r) out << r << "\n";
  }
  services.dialogs.Choose(path, 3);
  DialogAnswers answers;
  answers.ThenDrive([](QDialog& dlg) {
           auto& imp = dynamic_cast<frmDataImport&>(dlg);
           EXPECT_EQ(imp.windowTitle(), "Import Text File with Secondary Data");
           InFront(&imp);
           ChooseInList(imp.boxInputFormatType, kPresetGslib);
           EXPECT_EQ(imp.lblColAssignments->text(), "Drift:3");
           ClickThroughWindow(imp.cmdChange);
           EXPECT_EQ(imp.lblColAssignments->text(), "Drift:1");
           ClickThroughWindow(imp.cmdOK);
         })
      .ThenDrive([](QDialog& dlg) {
        auto& assign = dynamic_cast<frmDataImportWSAssignSecondary&>(dlg);
        ExpectFixedDialogFrame(assign);  // no minimise or maximise button, a fixed size
        EXPECT_FALSE(assign.chk[0]->isEnabled()) << "the grid gives X and Y";
        EXPECT_FALSE(assign.txt[1]->isEnabled());
        EXPECT_EQ(assign.chk[2]->text(), "Drift");
        EXPECT_FALSE(assign.chk[3]->isVisible());
        InFront(&assign);
        if (!assign.chk[2]->isChecked()) ClickMark(assign.chk[2]);
        Type(assign.txt[2], "1");
        ClickThroughWindow(assign.cmdExit);
      })
      .ThenDrive([](QDialog& dlg) {
        auto& notice = dynamic_cast<frmWarningNotice&>(dlg);
        ExpectFixedDialogFrame(notice);
        EXPECT_EQ(notice.lblWarning->text(),
                  "Note: The order of records in this GSLib grid file will be converted to Zequira order when "
                  "imported.");
        InFront(&notice);
        ClickMark(notice.chkDontdisplay);
        ClickThroughWindow(notice.cmdOK);
      });
  ClickThroughWindow(d->cmdImport);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(State().preferences.GSLibOrder) << "the note is not shown again";
  const Sheet& sh = d->ss->sheet();
  ASSERT_EQ(sh.RowCount(), nx * ny) << LastMessage();
  for (int ix : {1, 2, nx})
    for (int iy : {1, 2, ny}) {
      const int row = static_cast<int>(SecondaryRowOfNode(ix, iy, ny));
      EXPECT_EQ(sh.Value(row, 3), ix + (iy - 1) * nx) << ix << "," << iy;
      EXPECT_EQ(sh.Value(row, 1), grid.gridXMin + (ix - 1) * grid.xInterval);
    }
  EXPECT_EQ(sh.Text(Sheet::kFirstHeaderRow + 1, 3), "drift") << "the file's field name";
  EXPECT_EQ(State().krgSettings.driftFile, path);
  // A kriging with external drift accepts the imported sheet.
  ClickMark(w->chkKrigExternalDrift);
  ClickThroughWindow(w->cmdCalculate);
  EXPECT_TRUE(std::filesystem::exists(dir / "walker.krg")) << LastMessage();
}

}  // namespace
}  // namespace zq::test
