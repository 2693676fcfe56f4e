// The interpolation window on the offscreen platform over a small built data set, shown and
// active so that its boxes are clicked and typed into as a user does (support/typing_qt.h),
// and a scripted runner for its modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <functional>

#include "core/analysis_state.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/polygon_mask.h"
#include "interpolation/run_driver.h"
#include "interpolation/simulation.h"
#include "interpolation_window/frmKrig.h"
#include "platform/qt_services.h"
#include "support/scripted_services.h"
#include "support/dialog_answers_qt.h"
#include "support/screenshot_qt.h"
#include "support/typing_qt.h"

namespace zq::test {

inline QString Text(QLineEdit* box) { return box->text(); }

class KrigWindowTest : public ServicesTest {
 protected:
  void SetUp() override {
    AnalysisState& s = State();
    s.krgOutputFile = (QDir::tempPath() + "/zq_krigwin_test.krg").toStdString();
    s.dataBuilt = true;
    s.data2D = true;
    s.dataBounds = {0, 100, 0, 50};
    s.statsZOriginal.minimum = 1.5;
    s.statsZOriginal.maximum = 9;
    s.statsZTransformed.count = 20;
    s.statsZTransformed.mean = 4.5;
    s.semLagSettingsZ.maxDistance = 141.42136;
    InterpolationSettings& k = s.krgSettings;
    k.twoD = true;
    k.requestedXMin = 0;
    k.requestedXMax = 100;
    k.requestedYMin = 0;
    k.requestedYMax = 50;
    k.xInterval = 1.0753;
    k.yInterval = 0.5435;
    k.nx = 94;
    k.ny = 93;
    k.searchRadius = 22.126;
    k.searchLength = 111.8;
    k.searchWidth = 55.9;
    k.searchAngle = 45.6;
    k.cutoffs[0] = 6.75;
    k.skMean = 4.5;
    k.zEstMin = 1.5;
    k.zEstMax = 9;
    w = frmKrig::Instance();
    LoadKrigingWindow();
    InFront(w);
    s.parametersChanged = false;
  }
  void TearDown() override {
    delete frmKrig::Existing();
    EngineHooks() = InterpolationHooks{};
    KrigWindowHooks() = KrigingWindowHooks{};
  }

  frmKrig* w = nullptr;
};

}  // namespace zq::test
