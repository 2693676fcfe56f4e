// A data worksheet window on the offscreen platform, with scripted services, a count of the
// data-change resets and a scripted runner for its modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "platform/Worksheet.h"
#include "support/scripted_services.h"
#include "platform/dialog_runner_qt.h"
#include "support/walker_sample.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {

class DataWorksheetTest : public ServicesTest {
 protected:
  void SetUp() override {
    Hooks() = AnalysisHooks{};
    // The interpolation settings' "PARTIAL" reset is the last step of every data-change reset.
    Hooks().initializeKrigingParameters = [this](const std::string& scope) {
      if (scope == "PARTIAL") ++resets;
    };
    w = std::make_unique<frmDataWS>();
    w->InitializeDataWorksheet();
    State().parametersChanged = false;
  }
  void TearDown() override {
    SetDialogRunner({});
    w.reset();
    Hooks() = AnalysisHooks{};
  }

  Sheet& sheet() { return w->ssData->sheet(); }
  // Types a text into a cell and commits it, as the cell editor does.
  void Type(int row, int col, const QString& text) {
    SheetModel* m = w->ssData->sheetModel();
    m->setData(m->index(row - 1, col - 1), text, Qt::EditRole);
  }
  // Runs each modal dialog through `drive`, which sets its controls and closes it.
  void DriveDialogs(std::function<void(QDialog&)> drive) {
    SetDialogRunner([drive](QDialog& d) {
      drive(d);
      return d.result();
    });
  }
  // The walker sample data (columns X, Y, V, U, ID), with ID, X, Y, V assigned as sample ID,
  // X, Y, Z.
  void LoadWalker(bool rebuildOnImport = false) {
    auto& p = State().preferences;
    p.wsDefaultSIDField = kWalkerId;
    p.wsDefaultXField = kWalkerX;
    p.wsDefaultYField = kWalkerY;
    p.wsDefaultZField = kWalkerV;
    p.wsDefaultRebuildOnImport = rebuildOnImport;
    ASSERT_TRUE(w->LoadTextFile(WalkerPath()));
  }
  static std::string WalkerPath() { return test::WalkerPath(); }
  // The worksheet columns of the walker file's fields.
  static constexpr int kWalkerX = 1, kWalkerY = 2, kWalkerV = 3, kWalkerU = 4, kWalkerId = 5;
  // The walker records read directly: ID, X, Y, V, U per row.
  static std::vector<std::array<double, 5>> WalkerRecords() { return test::WalkerRecords(); }

  std::unique_ptr<frmDataWS> w;
  int resets = 0;
};

}  // namespace zq::test
