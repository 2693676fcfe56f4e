// The Walker Lake sample taken through the program as a user takes it: imported into the data
// worksheet (X, Y, V as Z and the ID), built, its semivariance calculated with the fitted
// model, and for the map tests the default grid kriged. The test's executable links the
// worksheet, semivariance and interpolation modules (every window test that uses it does).
// Call the helpers under ASSERT_NO_FATAL_FAILURE, or check HasFatalFailure() after them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/analysis_state.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "semivariance/semivariance_calc.h"
#include "shell/frmTop.h"
#include "support/scripted_services.h"
#include "support/walker_sample.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {

// The sample imported through the Data Worksheet with the default columns set to its fields
// (walker.txt holds X, Y, V, U, ID) and the data arrays built; `autoDrawMap` is the preference
// that has a finished run draw its map, `driftField` the column assigned as the samples' drift
// (0 none). With `covariatePath` (a file of WriteWalkerWithCovariate) the samples where U was
// measured are imported instead, with U as the covariate Z2.
inline void ImportAndBuildWalker(frmTop& top, bool autoDrawMap, int driftField = 0,
                                 const std::string& covariatePath = {}) {
  top.ExecuteToolCommand("ID_Worksheet");
  frmDataWS* ws = frmDataWS::Existing();
  ASSERT_NE(ws, nullptr);
  Preferences& p = State().preferences;
  p.wsDefaultSIDField = 5;
  p.wsDefaultXField = 1;
  p.wsDefaultYField = 2;
  p.wsDefaultZField = 3;
  if (!covariatePath.empty()) p.wsDefaultZ2Field = 4;
  p.wsDefaultDriftField = driftField;
  p.wsDefaultRebuildOnImport = false;
  p.autoDrawMap = autoDrawMap;
  if (!covariatePath.empty()) WriteWalkerWithCovariate(covariatePath);
  ASSERT_TRUE(ws->LoadTextFile(covariatePath.empty() ? WalkerPath() : covariatePath));
  ws->cmdRecalc_Click();
  ASSERT_TRUE(State().dataBuilt);
  if (!covariatePath.empty()) {
    ASSERT_TRUE(State().covariateBuilt);
  }
}

// The semivariance of Z calculated, with its model fitted.
inline void CalculateWalkerSemivariance() {
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  ASSERT_GT(State().semModelIsoZ.modelType, 0) << "the model of Z is fitted with the semivariance";
}

// The default grid of the built data kriged into the grid file `file`, the map's input.
inline bool KrigeDefaultGridInto(const std::filesystem::path& file) {
  InitializeKrigingParameters("PARTIAL");
  State().krgSettings.outputFormat = kGridNative;
  State().krgOutputFile = file.string();
  return RunInterpolation("krig");
}

// Built, fitted, and the default grid of the data kriged into `dir`/walker.krg, the map drawn
// by the run; with `covariatePath`, built with the covariate as ImportAndBuildWalker builds it.
inline void KrigeWalker(frmTop& top, const std::filesystem::path& dir, const TestServices& services,
                        const std::string& covariatePath = {}) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(top, true, 0, covariatePath));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  ASSERT_TRUE(KrigeDefaultGridInto(dir / "walker.krg")) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
  ASSERT_TRUE(State().mapLoaded());
}

}  // namespace zq::test
