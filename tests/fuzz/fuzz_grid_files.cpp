// Fuzz target of the grid files: the file is read as the map window reads it (layout
// detection or the layout chosen, header, statistics) and then its node values. The layout
// chosen and the answer to the question about a file of another layout come from the file's
// size, so that the files of tests/data serve as seeds as they are.
#include <cstdint>
#include <string>

#include "core/analysis_state.h"
#include "fuzz_support.h"
#include "interpolation/grid_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  static const int kChosen[] = {kGridDetect, kGridNative, kGridSurfer, kGridArcInfo, kGridGSLib, kGridDetect};
  static const char* const kExtensions[] = {".krg", ".idw", ".grd", ".asc", ".out", ".int"};
  const std::string path = fuzz::InputFile(data, size, kExtensions[(size / 6) % 6]);
  fuzz::AnswerYes((size / 36) % 2 == 0);

  fuzz::Begin(size);
  {
    State().cancelFlag = false;
    GridFileHandle file;
    file.fileType = kChosen[size % 6];
    InterpolationSettings header;
    SimulationSettings sim;
    std::string error;
    if (GridFileIO("READ", file, path, header, sim, error)) {
      GridNodes nodes;
      ReadGridNodes(file, header, nodes, error);
    }
  }
  fuzz::End();
  return 0;
}
