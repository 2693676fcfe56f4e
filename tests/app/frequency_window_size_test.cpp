// The frequency window shows both columns of charts whole whenever the variable is
// transformed, whatever happened to the window before: opened with one column, hidden by a
// rebuild of the data or unloaded by a new import, then the transformation chosen in the Data
// Summary window and the window opened again.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include "app_fixture.h"
#include "frequency/frmFreqZ.h"
#include "platform/Worksheet.h"
#include "platform/chart_widget.h"
#include "platform/window_helpers.h"
#include "statistics/frmMain.h"
#include "support/walker_session_qt.h"
#include "worksheet/frmDataImportAppend.h"

namespace zq::test {
namespace {

// Every chart shown lies whole inside the window, at its full size or more, and the window is
// no smaller than its least size with two columns.
void ExpectBothColumnsWhole(frmFreqZ* f) {
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->isShown());
  QApplication::processEvents();
  const QMdiSubWindow* frame = f->subWindow();
  EXPECT_GE(frame->width(), TwipsToPixels(f, 9000));
  EXPECT_GE(frame->height(), TwipsToPixels(f, 3500));
  for (bool transformed : {false, true}) {
    SCOPED_TRACE(transformed ? "transformed" : "original");
    const Chart2DWidget* c = f->chart(0, transformed);
    ASSERT_TRUE(c->isVisible());
    EXPECT_GE(c->width(), c->minimumWidth());
    EXPECT_GE(c->height(), c->minimumHeight());
    const QRect inWindow(c->mapTo(f, QPoint(0, 0)), c->size());
    EXPECT_TRUE(f->rect().contains(inWindow))
        << "chart at " << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x"
        << inWindow.height() << " in a window of " << f->width() << "x" << f->height();
  }
}

frmFreqZ* OpenFrequencyWindow(frmTop& top, AnalysisVariable v) {
  top.ExecuteToolCommand(v == AnalysisVariable::Z2 ? "ID_FrequencyZ2" : "ID_FrequencyZ");
  QApplication::processEvents();
  return frmFreqZ::Existing(v);
}

void ChooseSquareRoot(frmTop& top, AnalysisVariable v) {
  top.ExecuteToolCommand(v == AnalysisVariable::Z2 ? "ID_SummaryStatisticsZ2" : "ID_SummaryStatisticsZ");
  frmMain* summary = frmMain::Existing(v);
  ASSERT_NE(summary, nullptr);
  summary->optZTransform[kTransformSqrt]->click();
  ASSERT_EQ(v == AnalysisVariable::Z2 ? State().transformTypeZ2 : State().transformTypeZ, kTransformSqrt);
}

TEST_F(AppTest, TheFrequencyWindowOfATransformedVariableShowsBothColumnsWhole) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  frmFreqZ* f = OpenFrequencyWindow(*top, AnalysisVariable::Z);
  ASSERT_TRUE(f && f->isShown());
  EXPECT_FALSE(f->chart(0, true)->isVisible());
  SaveScreenshot(f->subWindow(), "frequency_one_column");

  // A value of the worksheet changed (the statistics windows go) and the data rebuilt; the
  // square root chosen; the window opened again.
  Worksheet* sheet = ws()->ssData;
  sheet->sheetModel()->setData(sheet->sheetModel()->index(3, 0), "7", Qt::EditRole);
  QApplication::processEvents();
  ASSERT_TRUE(State().wsRebuildNeeded);
  ws()->cmdRecalc_Click();
  ASSERT_TRUE(State().dataBuilt);
  EXPECT_FALSE(frmFreqZ::Existing(AnalysisVariable::Z) && frmFreqZ::Existing(AnalysisVariable::Z)->isShown());
  ASSERT_NO_FATAL_FAILURE(ChooseSquareRoot(*top, AnalysisVariable::Z));
  f = OpenFrequencyWindow(*top, AnalysisVariable::Z);
  ASSERT_NO_FATAL_FAILURE(ExpectBothColumnsWhole(f));
  SaveScreenshot(f->subWindow(), "frequency_two_columns_after_rebuild");

  // A window made narrow by the user grows back to its least size with both columns.
  f->subWindow()->resize(200, 120);
  ASSERT_NO_FATAL_FAILURE(ExpectBothColumnsWhole(f));
  SaveScreenshot(f->subWindow(), "frequency_two_columns_least_size");
}

TEST_F(AppTest, TheCovariateFrequencyWindowShowsBothColumnsAfterAReplacingImport) {
  const std::string data = (dir_ / "walker_u.txt").string();
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, data));
  frmFreqZ* f = OpenFrequencyWindow(*top, AnalysisVariable::Z2);
  ASSERT_TRUE(f && f->isShown());

  // The same file imported again over the data, answered Replace, and built.
  services.messages.Answer(MsgAnswer::No);  // the changed project is not saved first
  Import(data, [](QDialog& d) {
    auto* question = qobject_cast<frmDataImportAppend*>(&d);
    ASSERT_NE(question, nullptr) << d.objectName().toStdString();
    question->cmdReplace->click();
  });
  ws()->cmdRecalc_Click();
  ASSERT_TRUE(State().covariateBuilt);
  ASSERT_NO_FATAL_FAILURE(ChooseSquareRoot(*top, AnalysisVariable::Z2));
  f = OpenFrequencyWindow(*top, AnalysisVariable::Z2);
  ASSERT_NO_FATAL_FAILURE(ExpectBothColumnsWhole(f));
  SaveScreenshot(f->subWindow(), "frequency_z2_two_columns_after_import");
}

}  // namespace
}  // namespace zq::test
