// Fuzz target of the secondary-data files: a text file imported into the worksheet of a
// secondary-data purpose as the import window's OK does, and the sheet applied as a run
// reads it: the rows of a grid purpose checked against the nodes of the interpolation grid
// (with the refusal's text), the locations of jackknife data and specified points read.
// The first four bytes choose the import settings, the purpose, one or two dimensions and
// the columns assigned; the rest is the file.
#include <cstdint>
#include <memory>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/records.h"
#include "core/sheet.h"
#include "fuzz_support.h"
#include "interpolation/grid_layout.h"
#include "interpolation/location_sheets.h"
#include "interpolation/secondary_grid.h"
#include "interpolation_aids/secondary_sheet.h"
#include "worksheet/import_window_logic.h"
#include "worksheet/secondary_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  if (size < 4) return 0;
  const ImportSettings settings = fuzz::ImportSettingsOf(data);
  const std::string path = fuzz::InputFile(data + 4, size - 4, ".dat");
  fuzz::AnswerYes(false);

  ResetAnalysisState();
  AnalysisState& s = State();
  const int purpose = 1 + (data[2] / 32) % 7;
  s.data2D = (data[3] & 1) == 0;
  s.krgSecondaryDataPurpose = purpose;
  // The columns from the first one chosen: X, Y, the value and the second value; a GSLib
  // grid file holds values only.
  const int first = 1 + (data[0] / 24) % 3;
  const bool gslib = settings.InputFormatType == kPresetGslib;
  s.wsSecXField = first;
  s.wsSecYField = first + 1;
  s.wsSecDataField = gslib ? first : first + 2;
  s.wsSecData2Field = first + 3;
  InterpolationSettings& k = s.krgSettings;
  k.requestedXMin = 0;
  k.requestedXMax = 10;
  k.requestedYMin = 0;
  k.requestedYMax = 5;
  k.xInterval = k.yInterval = 1;
  s.krgSecondaryData[purpose - 1] =
      std::make_shared<Sheet>(NewSecondaryDataSheet(purpose, s.data2D, k.krigingType, 2));

  fuzz::Begin(size);
  {
    if (ImportSecondaryData(path, true, nullptr, settings, '.', {})) {
      const Sheet& sheet = *s.krgSecondaryData[purpose - 1];
      if (IsGridPurpose(purpose)) {
        InterpolationSettings grid = k;
        LayOutRunGrid(grid, s.preferences);
        const SecondaryCoordinateMismatch m =
            FindSecondaryCoordinateMismatch(sheet, grid.nx, s.data2D ? grid.ny : 1, grid.gridXMin, grid.gridYMin,
                                            grid.xInterval, grid.yInterval, s.data2D,
                                            static_cast<int>(DecimalsInFormat(s.preferences.fmtX)),
                                            static_cast<int>(DecimalsInFormat(s.preferences.fmtY)));
        if (m.row != 0) (void)SecondaryCoordinateMismatchText(m, s.preferences.fmtX, s.preferences.fmtY, "");
      } else {
        LocationList list;
        if (purpose == kSecJackknife) (void)ReadJackknifeLocations(s.data2D, list);
        else (void)ReadSpecifiedLocations(s.data2D, list);
      }
    }
  }
  fuzz::End();
  return 0;
}
