// Fuzz target of the polygon (vertex) files: the file is imported into the polygon worksheet
// as its Import button does, and the outlines read from the sheet are applied as a run and
// the outline map apply them: the grid mask of an 11 x 11 grid and the outline map's chart.
#include <cstdint>
#include <string>

#include "chart/chart2d.h"
#include "core/analysis_state.h"
#include "core/sheet.h"
#include "fuzz_support.h"
#include "interpolation/polygon_mask.h"
#include "interpolation/polygon_sheet.h"
#include "interpolation_aids/polygon_map.h"
#include "interpolation_aids/polygon_worksheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  const std::string path = fuzz::InputFile(data, size, ".int");
  ResetAnalysisState();
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  k.runMode = kModeGrid;
  k.requestedXMin = k.gridXMin = 0;
  k.requestedXMax = k.gridXMax = 100;
  k.requestedYMin = k.gridYMin = 0;
  k.requestedYMax = k.gridYMax = 100;
  k.xInterval = k.yInterval = 10;
  k.nx = k.ny = 11;
  fuzz::Begin(size);
  {
    Sheet sheet = NewPolygonSheet(2);
    if (ImportPolygonFile(path, sheet, 2).outcome == PolygonImportOutcome::Imported) {
      PolygonSheetResult outlines;
      (void)ReadPolygonSheet(sheet, outlines);
      const long nodes = static_cast<long>(k.nx) * k.ny;
      s.krgPolygonMask.assign(static_cast<std::size_t>(nodes), false);
      bool failed = false;
      ApplyPolygonMask(&sheet, nodes, failed);
      std::string mode = "INITIALIZE";
      chart::Chart2D chart;
      (void)BuildPolygonMap(mode, &sheet, s, chart);
    }
  }
  fuzz::End();
  return 0;
}
