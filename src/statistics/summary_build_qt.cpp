// The summary build of the Data Summary windows and the registration of their commands.
#include "statistics/summary_build_qt.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/status.h"
#include "frequency/frequency_data.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/chart_copy.h"
#include "platform/chart_output.h"
#include "platform/qt_services.h"
#include "posting/posting_commands_qt.h"
#include "posting/posting_hooks.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/startup.h"
#include "statistics/frmMain.h"
#include "statistics/frmRegressX.h"
#include "statistics/summary_texts.h"

namespace zq {

namespace {

const char* ModeOf(const GraphDetails& d) { return d.initialized ? "NOINITIALIZE" : "INITIALIZE"; }

void SetColumn(frmMain* w, int index, const StatisticsTexts& t) {
  w->lblZN[index]->setText(ToQt(t.n));
  w->lblZMean[index]->setText(ToQt(t.mean));
  w->lblZSD[index]->setText(ToQt(t.sd));
  w->lblZSVar[index]->setText(ToQt(t.svar));
  w->lblZMin[index]->setText(ToQt(t.min));
  w->lblZMax[index]->setText(ToQt(t.max));
  w->lblZSkewness[index]->setText(ToQt(t.skewness));
  w->lblZKurtosis[index]->setText(ToQt(t.kurtosis));
}

void DrawFrequencyCharts(frmFreqZ* f, AnalysisVariable v, bool transformed) {
  for (int type = kPlotFrequency; type <= kPlotNormalProbability; ++type) {
    std::string mode = ModeOf(*RecordsFor(v, type, transformed).details);
    f->DrawChart(type, transformed, mode);
  }
}

void ShowCoordinateTexts(frmMain* w, AnalysisVariable v) {
  const CoordinateTexts c = CoordinateColumn(v);
  w->lblXMin->setText(ToQt(c.xMin));
  w->lblXMax->setText(ToQt(c.xMax));
  w->lblYMin->setText(ToQt(c.yMin));
  w->lblYMax->setText(ToQt(c.yMax));
  w->lblXName->setText(ToQt(c.xName));
  w->lblYName->setText(ToQt(c.yName));
}

// The transformed and back-transformed columns.
void ShowTransformedTexts(frmMain* w, const SummaryVariable& sv) {
  SetColumn(w, 1, StatisticsColumn(*sv.transformed, *sv.fmtTransformed, *sv.fmtSVarTransformed));
  const BackTransformedTexts b = BackTransformedColumn(*sv.transformed, sv.transform,
                                                       *sv.fmtOriginal, *sv.fmtSVarOriginal);
  w->lblZBackTransformed->setVisible(b.shown);
  w->lblZMean[2]->setText(ToQt(b.mean));
  w->lblZSD[2]->setText(ToQt(b.sd));
  w->lblZSVar[2]->setText(ToQt(b.svar));
}

void MainCaption() {
  if (frmTop* top = frmTop::Instance()) top->setWindowTitle(ToQt(MainCaptionFor(State().parameterFilePath)));
}

// The small posting map of the Data Summary window of the variable, a 2-D map at equal X and
// Y scales. A posting window redrawn while no Data Summary window exists creates none.
void ShowPostingPanel(AnalysisVariable v, const chart::Chart2D& panel, bool twoD) {
  frmMain* w = frmMain::Existing(v);
  if (!w) return;
  Chart2DWidget* small = w->graPosting;
  small->SetBatched(true);
  small->Chart() = panel;
  small->SetBatched(false);
  if (twoD) EqualizeMapScale(*small);
}

void RegressionPanel(frmMain* w) {
  auto& s = State();
  const RegressionPanelTexts t = zq::RegressionPanel(s.regressionX);
  w->lblRegressCoefficient->setText(ToQt(t.slope));
  w->lblRegressSE->setText(ToQt(t.slopeSE));
  w->lblr->setText(ToQt(t.r));
  w->lblr2->setText(ToQt(t.r2));
  w->lblCovariance->setText(ToQt(t.covariance));
  w->lblRegressN->setText(ToQt(t.n));
  // The points come from the co-located values on every build: a window created after a
  // project was opened has a record that is initialised and a chart that holds nothing yet.
  frmRegressX::Get()->xRegressDraw(s.graphRegressX.initialized ? "DATAONLY" : "INITIALIZE");
  w->graRegress->show();
  w->pnlRegress->show();
  w->cmdRegressEnlarge->show();
}

}  // namespace

void BuildSummaryStatistics(int part) { BuildSummary(AnalysisVariable::Z, part); }
void BuildCovariateSummaryStatistics(int part) { BuildSummary(AnalysisVariable::Z2, part); }

void BuildSummary(AnalysisVariable v, int part) {
  auto& s = State();
  const bool z2 = v == AnalysisVariable::Z2;
  frmMain* w = frmMain::Get(v);
  SetStatusText("Building statistics....");
  SetBusy(true);
  const SummaryVariable sv = SummaryOf(v);

  // Common clearing: the transformed and back-transformed columns.
  for (int index : {1, 2}) SetColumn(w, index, StatisticsTexts{});
  w->lblZBackTransformed->hide();
  w->lblZTransformed->hide();
  w->pnlFreqZTransformed->hide();
  frmFreqZ* f = frmFreqZ::Get(v);
  f->ShowSide(true, false);
  f->SizeForColumns(1);

  if (part == 0) {
    MainCaption();
    const bool xy = s.data2D || !s.dataBuilt;
    w->tabSummary->setTabText(w->tabSummary->indexOf(w->pageXY),
                              xy ? "X,Y Coordinates" : "X Coordinate");
    for (QWidget* l : {static_cast<QWidget*>(w->lblYDirection), static_cast<QWidget*>(w->lblYMin),
                       static_cast<QWidget*>(w->lblYDash), static_cast<QWidget*>(w->lblYMax),
                       static_cast<QWidget*>(w->lblYName)})
      l->setVisible(xy);
    w->tabSummary->setTabText(w->tabSummary->indexOf(w->pageZ), z2 ? "Covariate (Z2)" : "Z");
    for (QLabel* l : {w->lblXMin, w->lblXMax, w->lblYMin, w->lblYMax, w->lblXName, w->lblYName})
      l->clear();
    SetColumn(w, 0, StatisticsTexts{});
    w->pnlFreqZOriginal->hide();
    w->graPosting->hide();
    w->cmdPostingEnlarge->hide();
    if (z2) {
      for (QLabel* l : {w->lblRegressCoefficient, w->lblRegressSE, w->lblCovariance, w->lblr,
                        w->lblr2, w->lblRegressN})
        l->clear();
      w->graRegress->hide();
      w->pnlRegress->hide();
      w->cmdRegressEnlarge->hide();
    }
    w->SelectTransform(sv.transform.type);
    if (const auto text = OffsetBoxText(sv.transform)) w->txtZTransformOffset->setText(ToQt(*text));
    if (f->isLoaded() && f->isShown()) f->exitWindow();

    if (sv.built) {
      ShowCoordinateTexts(w, v);
      std::string mode = ModeOf(z2 ? s.graphPosting2dZ2 : s.graphPosting2dZ);
      if (auto posting = DrawPostingPanel(v, mode)) {
        ShowPostingPanel(v, *posting, s.data2D);
        w->graPosting->show();
        w->cmdPostingEnlarge->show();
      }
      DrawFrequencyCharts(f, v, false);
      f->SelectPlotType();
      f->ShowSide(false, true);
      w->pnlFreqZOriginal->show();
      SetColumn(w, 0, StatisticsColumn(*sv.original, *sv.fmtOriginal, *sv.fmtSVarOriginal));
    }
  }

  if ((part == 0 || part == 1) && sv.built) {
    if (z2) RegressionPanel(w);
    if (sv.transform.type > 0) {
      w->lblZTransformed->show();
      SetTransformedFormats(v);
      DrawFrequencyCharts(f, v, true);
      w->pnlFreqZTransformed->show();
      f->SizeForColumns(2);
      f->SelectPlotType();
      f->ShowSide(true, true);
      ShowTransformedTexts(w, sv);
    }
  }
  SetBusy(false);
  SetStatusText("");
}

void UnloadStatisticsWindows(bool /*covariateOnly*/) {
  // The regression of Z on Z2 goes with either reset; the frequency and posting windows are
  // unloaded by their own modules.
  frmRegressX::Unload();
  frmRegressWSX::Unload();
}

namespace {

// The regression record goes back to its defaults; the frequency and posting records belong
// to their own modules.
void ClearRegressionGraphRecord(int /*variable*/, bool /*statisticsReset*/) { State().graphRegressX.initialized = false; }

void ShowSummary(AnalysisVariable v) { frmMain::Get(v)->ShowWindow(); }

}  // namespace

void RegisterStatisticsCommands() {
  RegisterCommand("ID_SummaryStatisticsZ", [] { ShowSummary(AnalysisVariable::Z); });
  RegisterCommand("ID_SummaryStatisticsZ2", [] { ShowSummary(AnalysisVariable::Z2); });
  RegisterCommand("ID_WindowDataSummaryZ", [] { ShowSummary(AnalysisVariable::Z); });
  RegisterCommand("ID_WindowDataSummaryZ2", [] { ShowSummary(AnalysisVariable::Z2); });
  RegisterCommand("ID_SummaryStatisticsXRegression", [] { frmRegressX::Get()->ShowWindow(); });

  frmFreqZ::SetHistogramCopy([](AnalysisVariable v, bool transformed, const chart::Chart2D& c) {
    frmMain* w = frmMain::Get(v);
    Chart2DWidget* small = transformed ? w->graFreqZTransformed : w->graFreqZOriginal;
    const GraphDetails& d = *RecordsFor(v, kPlotFrequency, transformed).details;
    small->Chart() = CopyChartToPanel(c, FromQt(small->objectName()), d, State().buttonFaceColor);
    small->Refresh();
  });

  auto& h = Hooks();
  h.buildSummaryStatistics = BuildSummaryStatistics;
  h.buildCovariateSummaryStatistics = BuildCovariateSummaryStatistics;
  // The posting windows hand their small copy to the Data Summary window after their own
  // redraws, and return to the Data Summary window of Z when they hide.
  PostingWindowHooks().showPanel = ShowPostingPanel;
  PostingWindowHooks().raiseDataSummary = [] {
    if (frmMain* w = frmMain::Existing(AnalysisVariable::Z); w && w->isShown()) w->ShowWindow();
  };
  AppendHook(h.clearGraphRecords, ClearRegressionGraphRecord);
  AppendHook(h.unloadStatisticsWindows, UnloadStatisticsWindows);
  AppendHook(h.unloadCovariateWindows, [] {
    UnloadStatisticsWindows(true);
    if (frmMain* w = frmMain::Existing(AnalysisVariable::Z2); w && w->isShown()) w->exitWindow();
  });
}

}  // namespace zq
