// A kriging run of 200 x 200 nodes from 2,000 samples started with the interpolation window's
// Calculate, with the progress window up: the whole run into a native grid file, and the time
// from a press of the progress window's Cancel to the end of the run (counter
// "cancel_ms"; the run must answer well within 0.2 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/analysis_state.h"
#include "interpolation/run_driver.h"
#include "interpolation_window/frmKrig.h"
#include "platform/qt_services.h"
#include "semivariance/model_functions.h"
#include "shell/frmProgress.h"
#include "shell/frmTop.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

// 2,000 samples of a smooth surface plus noise on [0, 1000]^2 and a fitted spherical model
// (the generator of bench/kriging_bench.cpp).
void SetUpRun() {
  zq::ResetAnalysisState();
  zq::AnalysisState& s = zq::State();
  std::uint64_t seed = 12345;
  auto next = [&seed]() {
    seed = (1664525ull * seed + 1013904223ull) % 4294967296ull;
    return static_cast<double>(seed) / 4294967296.0;
  };
  for (int i = 0; i < 2000; ++i) {
    const double x = 1000 * next(), y = 1000 * next(), e = next();
    s.dataX.push_back(x);
    s.dataY.push_back(y);
    s.dataZ.push_back(10 + 3 * std::sin(x / 150) + 2 * std::cos(y / 200) + e);
    s.dataRecordRow.push_back(i + 2);
  }
  s.dataZTransformed = s.dataZ;
  s.statsZTransformed.count = s.statsZOriginal.count = 2000;
  s.statsZOriginal.standardDeviation = 1;
  s.data2D = s.dataBuilt = true;
  s.dataBounds = {0, 1000, 0, 1000};
  s.semLagSettingsZ.calculated = true;
  zq::VariogramModel& v = s.semModelIsoZ;
  v.fitted = true;
  v.modelType = zq::kModelSpherical;
  v.nugget[2] = 0.1;
  v.partialSill[2] = 1.0;
  v.majorRange[2] = v.minorRange[2] = 150;
  zq::InterpolationSettings& k = s.krgSettings;
  k.twoD = true;
  k.requestedXMin = k.requestedYMin = 0;
  k.requestedXMax = k.requestedYMax = 1000;
  k.xInterval = k.yInterval = 1000.0 / 199;
  s.preferences.fmtX = s.preferences.fmtY = "#0.000000";
  k.maxNeighbors = 16;
  k.searchRadius = 160;
  k.regularGrid = true;
  k.outputFormat = zq::kGridNative;
  s.krgOutputFile = (QDir::tempPath() + "/zq_kriging_window_bench.krg").toStdString();
  s.preferences.autoDrawMap = false;
}

// Answers every question with its first button ("Yes" to overwriting the grid of the last
// iteration) and prints what it was asked.
class FirstButtonMessages : public zq::MessageService {
 public:
  zq::MsgAnswer Show(std::string_view text, std::string_view, zq::MsgButtons buttons, zq::MsgIcon, int) override {
    if (text != "Overwrite existing file?") std::fprintf(stderr, "message: %.*s\n", int(text.size()), text.data());
    switch (buttons) {
      case zq::MsgButtons::YesNo:
      case zq::MsgButtons::YesNoCancel: return zq::MsgAnswer::Yes;
      default: return zq::MsgAnswer::OK;
    }
  }
};

struct Program {
  zq::frmTop top;
  FirstButtonMessages messages;
  zq::frmProgress progress{&top};
  Program() {
    top.setQuitOnExit(false);
    zq::Services::Install(&messages, nullptr, &progress, nullptr, nullptr, nullptr);
    zq::RegisterInterpolationWindowCommands();
  }
  ~Program() {
    delete zq::frmKrig::Existing();
    zq::Services::Uninstall();
  }
};

void BM_KrigingFromTheWindow(benchmark::State& state) {
  App();
  Program program;
  SetUpRun();
  zq::LoadKrigingWindow();
  zq::frmKrig* w = zq::frmKrig::Existing();
  for (auto _ : state) {
    w->cmdCalculate->click();
    if (zq::State().cancelFlag) state.SkipWithError("run refused");
  }
  state.counters["nodes/s"] = benchmark::Counter(200.0 * 200, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_KrigingFromTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CancelAnswers(benchmark::State& state) {
  App();
  Program program;
  SetUpRun();
  // A grid that takes long enough to press Cancel in the middle of it.
  zq::State().krgSettings.xInterval = zq::State().krgSettings.yInterval = 1000.0 / 999;
  zq::LoadKrigingWindow();
  zq::frmKrig* w = zq::frmKrig::Existing();
  double worst = 0, total = 0;
  int runs = 0;
  for (auto _ : state) {
    QElapsedTimer sincePress;
    QTimer::singleShot(100, [&] {
      sincePress.start();
      program.progress.cmdCancel->click();
    });
    w->cmdCalculate->click();
    const double ms = sincePress.isValid() ? sincePress.nsecsElapsed() / 1e6 : -1;
    if (!zq::State().cancelFlag || ms < 0) state.SkipWithError("the run was not cancelled");
    worst = std::max(worst, ms);
    total += ms;
    ++runs;
  }
  state.counters["cancel_ms"] = runs ? total / runs : 0;
  state.counters["cancel_ms_worst"] = worst;
}
BENCHMARK(BM_CancelAnswers)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
