// Fuzz target of the lag class interval step and text files: the file is imported into the
// interval worksheet of Z as its Import button does, OK's check takes out the rows without
// numbers and judges the rest, and the bounds it accepts are applied: the semivariance of a
// small built data set is calculated with them as its defined lag classes.
#include <cstdint>
#include <memory>
#include <string>

#include "autocorrelation/interval_sheet.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/sheet.h"
#include "fuzz_support.h"
#include "semivariance/semivariance_calc.h"

namespace {

// Twelve scattered samples built into the data arrays once; each input starts from them.
const zq::AnalysisState& BuiltData() {
  static const zq::AnalysisState built = [] {
    using namespace zq;
    fuzz::Begin(0);
    fuzz::End();
    ResetAnalysisState();
    AnalysisState& s = State();
    s.wsXField = 1;
    s.wsYField = 2;
    s.wsZField = 3;
    s.wsColumnDecimals.fill(2);
    Sheet sheet(3, 0);
    const double pts[12][3] = {{0, 0, 1}, {3, 0, 4}, {0, 4, 2}, {5, 5, 8}, {9, 1, 3}, {2, 7, 5},
                               {8, 8, 6}, {4, 2, 7}, {7, 4, 2}, {1, 9, 9}, {6, 6, 4}, {9, 9, 1}};
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 3; ++c) sheet.SetNumber(r + 1, c + 1, pts[r][c]);
    BuildDataArrays(sheet, "intervals");
    return State();
  }();
  return built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  const AnalysisState& built = BuiltData();
  const std::string path = fuzz::InputFile(data, size, size % 2 ? ".stp" : ".txt");
  State() = built;
  AnalysisState& s = State();
  fuzz::Begin(size);
  {
    auto sheet = std::make_shared<Sheet>();
    LayOutIntervalSheet(*sheet, 2);
    const IntervalImport import = ReadIntervalFile(path);
    if (import.ok && !import.values.empty()) {
      PutIntervalImport(*sheet, import, 2);
      RemoveRowsWithoutNumbers(*sheet);
      if (CheckIntervalSheet(*sheet).kind == IntervalVerdict::Accepted && s.dataBuilt) {
        s.semIntervalSheets[0] = sheet;
        s.semLagSettingsZ.uniformIntervals = false;
        bool failed = false;
        (void)CalculateVariable(AnalysisVariable::Z, "fromSemivar", failed);
      }
    }
  }
  fuzz::End();
  return 0;
}
