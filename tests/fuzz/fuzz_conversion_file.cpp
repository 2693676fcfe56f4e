// Fuzz target of the conversion file that the legacy converter writes and the program reads:
// the bytes are decoded as the conversion reads its converter's output, the samples filled
// into the data worksheet with the default columns, the data arrays built, and the settings
// and models taken over as a conversion takes them (with the semivariance they are scored
// against).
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
  fuzz::Begin(size);
  {
    zqread::LegacyConversionFile items;
    std::string why;
    if (zqread::DecodeConversionFile(std::span<const std::uint8_t>(data, size), items, why)) {
      Sheet sheet(Sheet::kMaxColumns, 1);
      std::string description;
      FillConvertedWorksheet(items, s, sheet, description);
      s.cancelFlag = false;
      if (BuildDataArrays(sheet, description) && s.statsZTransformed.count >= 1 && items.settingsValid) {
        ApplyConvertedSettings(items, s);
        bool failed = false;
        (void)CalculateSemivariance("fromConvertFile", failed);
        RestoreConvertedModels(items, s);
      }
    }
  }
  fuzz::End();
  return 0;
}
