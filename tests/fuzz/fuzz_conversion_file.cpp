// Fuzz target of the conversion file that the legacy converter writes and the program reads:
// the bytes are decoded as the conversion reads its converter's output, the samples filled
// into the data worksheet with the default columns and the data arrays built, all within the
// memory bound of a read; then the settings and models are taken over as a conversion takes
// them, with the semivariance they are scored against. That calculation sizes its classes by
// the lag settings, not by the file, and keeps to its own memory budget (it refuses a class
// count beyond it), so it runs outside the bound of the read.
#include <cstdint>
#include <span>
#include <string>

#include "converter/conversion_file.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/sheet.h"
#include "fuzz_support.h"
#include "project/legacy_conversion.h"
#include "semivariance/semivariance_calc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  ResetAnalysisState();
  AnalysisState& s = State();
  // The default columns of a new project: sample ID, X, Y and Z.
  s.wsSIDField = 1, s.wsXField = 2, s.wsYField = 3, s.wsZField = 4;
  s.wsColumnDecimals.fill(2);
  zqread::LegacyConversionFile items;
  std::string why;
  bool built = false;
  fuzz::Begin(size);
  if (zqread::DecodeConversionFile(std::span<const std::uint8_t>(data, size), items, why)) {
    Sheet sheet(Sheet::kMaxColumns, 1);
    std::string description;
    FillConvertedWorksheet(items, s, sheet, description);
    s.cancelFlag = false;
    built = BuildDataArrays(sheet, description) && s.statsZTransformed.count >= 1;
  }
  fuzz::End();
  if (built && items.settingsValid) {
    ApplyConvertedSettings(items, s);
    bool failed = false;
    (void)CalculateSemivariance("fromConvertFile", failed);
    RestoreConvertedModels(items, s);
  }
  return 0;
}
