// Fuzz target of the posting files: the file is the posting overlay of a map input, read as
// the map input loading reads it (silently) and as the posting check box asks for it (with
// the question answered No); the points it accepts are drawn over the map as its posting.
#include <cstdint>
#include <string>

#include "core/analysis_state.h"
#include "fuzz_support.h"
#include "maps/map_chart.h"
#include "maps/map_input.h"
#include "maps/map_posting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  // The map input beside the posting file: input.asc and input.pos.
  static const std::string grid = fuzz::FixedFile(
      "input.asc", "NCOLS 3\nNROWS 2\nXLLCORNER 0\nYLLCORNER 9\nCELLSIZE 2\nNODATA_VALUE -99\n"
                   "7.25 8.00 4.75\n5.50 6.00 -99\n");
  (void)fuzz::InputFile(data, size, ".pos");
  fuzz::AnswerYes(false);
  ResetAnalysisState();
  AnalysisState& s = State();
  s.mapInputFile = grid;
  s.mapFileType = kGridArcInfo;
  fuzz::Begin(size);
  {
    LoadMapInputFile(true);
    if (s.mapLoaded()) {
      if (s.mapPostingCount == 0) LoadPostingFile(true);
      s.mapContourDetails.showPosting = true;
      for (int which : {kMapChartZ, kMapChartPosting}) {
        s.mapContourDetails.postingOnly = which == kMapChartPosting;
        chart::Chart3D chart;
        (void)BuildMapChart(chart, which);
      }
    }
  }
  fuzz::End();
  return 0;
}
