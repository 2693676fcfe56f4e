// Fuzz target of the contour level files: the file is read by the contour levels dialog's
// Get command over a loaded map, as the map window's Define opens it; the levels it accepts
// are taken by OK into the map's contour record, and the map is drawn with them (chart model
// and contour bands). The first byte's bits choose the include-colours preference, the answer
// to the colour question and whether the Z or the error levels are edited.
#include <cstdint>
#include <string>

#include "chart/contour.h"
#include "core/analysis_state.h"
#include "fuzz_support.h"
#include "maps/map_chart.h"
#include "maps/map_commands.h"
#include "maps/map_contours_editor.h"
#include "maps/map_hooks.h"
#include "maps/map_input.h"

namespace {

// A 3 x 2 grid with an error column and a hole, loaded once; each input starts from it.
const zq::AnalysisState& LoadedMap() {
  static const zq::AnalysisState loaded = [] {
    using namespace zq;
    fuzz::Begin(0);
    fuzz::End();
    ResetAnalysisState();
    State().mapInputFile = fuzz::FixedFile("map.asc",
                                           "NCOLS 3\nNROWS 2\nXLLCORNER 0\nYLLCORNER 9\nCELLSIZE 2\n"
                                           "NODATA_VALUE -99\n7.25 8.00 4.75\n5.50 6.00 -99\n");
    State().mapFileType = kGridArcInfo;
    LoadMapInputFile(true);
    return State();
  }();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  const AnalysisState& loaded = LoadedMap();
  const std::uint8_t bits = size > 0 ? data[0] : 0;
  const std::string path = fuzz::InputFile(data, size, ".lvl");
  fuzz::ChooseFile(path);
  fuzz::AnswerYes((bits & 2) != 0);

  State() = loaded;
  AnalysisState& s = State();
  s.preferences.mapContourIncludeColors = (bits & 1) != 0;
  s.mapContourDetails.showZ = (bits & 4) == 0;
  s.mapContourDetails.showError = !s.mapContourDetails.showZ;
  MapHooks().showContourLevelsDialog = [] {
    MapContoursEditor editor;
    if (!editor.GetIntervals()) return false;
    editor.Ok();
    return true;
  };
  fuzz::Begin(size);
  {
    ContoursDefineClicked();
    chart::Chart3D chart;
    const int which = s.mapContourDetails.showZ ? kMapChartZ : kMapChartError;
    if (BuildMapChart(chart, which) == MapChartBuild::Done)
      (void)chart::ContourBands(chart.grid, chart.contour.levels);
  }
  fuzz::End();
  return 0;
}
