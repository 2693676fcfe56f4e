// Map tests: the 3 x 2 grid of the grid-file tests written in any layout, a recording stand-in
// for the map image window, and helpers to load a map input.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "interpolation/grid_file_fixture.h"
#include "interpolation/run_driver.h"
#include "maps/map_hooks.h"
#include "maps/map_input.h"

namespace zq::test {

class FakeMapImage : public MapImageView {
 public:
  void SetWindowCaption() override { ++captions; }
  void SetHelpContext(int id) override { help = id; }
  void SetMouseActions(const std::vector<std::string>& entries) override { actions = entries; }
  chart::Chart3D& Chart(int index) override { return charts.at(index); }
  void SetBatched(int index, bool batched) override { this->batched.at(index) = batched; }
  void ShowOnlyChart(int index) override { visible = index; }
  bool IsShown() const override { return shown; }
  void ShowAndRaise() override {
    shown = true;
    ++raises;
  }
  void PressExit() override {
    shown = false;
    ++exits;
  }
  std::array<chart::Chart3D, 4> charts;
  std::array<bool, 4> batched{};
  std::vector<std::string> actions;
  int help = 0, visible = 0, captions = 0, raises = 0, exits = 0;
  bool shown = false;
};

class MapTest : public GridFileTest {
 protected:
  void SetUp() override {
    GridFileTest::SetUp();
    MapHooks() = MapWindowHooks{};
    RunHooks() = RunDriverHooks{};
    MapHooks().mapImage = [this] { return &image; };
    MapHooks().refreshMapWindow = [this](const MapWindowDisplay& d) {
      display = d;
      ++refreshes;
    };
  }
  void TearDown() override {
    MapHooks() = MapWindowHooks{};
    RunHooks() = RunDriverHooks{};
    GridFileTest::TearDown();
  }
  // Makes `path` the map input in `format` (0 detect) and reads it.
  void Load(const std::string& path, int format = kGridDetect) {
    AnalysisState& s = State();
    s.mapInputFile = path;
    s.mapFileType = format;
    s.cancelFlag = false;
    LoadMapInputFile(true);
  }
  // mapGridZ(i, j) and mapGridError(i, j), 1-based as the map numbers its nodes.
  double Z(int i, int j) const { return State().mapGridZ.at(MapNodeIndex(State().mapGridInfo.nx, i, j)); }
  double E(int i, int j) const { return State().mapGridError.at(MapNodeIndex(State().mapGridInfo.nx, i, j)); }

  FakeMapImage image;
  MapWindowDisplay display;
  int refreshes = 0;
};

}  // namespace zq::test
