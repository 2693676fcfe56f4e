// What the map logic asks of the map windows: the map window's display, the map image
// window's three charts, and the windows of later work (transect, contour levels dialog).
// The program installs them; every hook left empty is skipped, so the logic runs headless
// in tests and tools.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart3d.h"

namespace zq {

// The map window's grid summary and file controls as the map input loading leaves them.
struct MapWindowDisplay {
  int fileTypeEntry = 0;     // entry of the format list: 0 Autodetect .. 4 GSLib
  bool viewEnabled = false;  // View button
  std::string sdCaption;     // "Z Estim SD" / "Z Estim Variance"
  std::string varianceLabel; // "Z estim sd:" / "Z estim var:"
  // The file name box and the value labels ("" when cleared); lblDash(0..3).
  std::string inputFile, xMin, xMax, yMin, yMax, zMin, zMax, errorMin, errorMax, nz;
  std::array<std::string, 4> dash;
  bool sdEnabled = false;  // the error check box can be ticked
};

// The map image window (frmMapGraphKL) as the drawing sees it: three charts (1 Z, 2 error,
// 3 posting plane), one shown at a time.
class MapImageView {
 public:
  virtual ~MapImageView() = default;
  virtual void SetWindowCaption() = 0;
  virtual void SetHelpContext(int id) = 0;
  // Refills the mouse-action list, selects "Off" and removes the chart's action maps.
  virtual void SetMouseActions(const std::vector<std::string>& entries) = 0;
  virtual chart::Chart3D& Chart(int index) = 0;
  virtual void SetBatched(int index, bool batched) = 0;
  virtual void ShowOnlyChart(int index) = 0;
  virtual bool IsShown() const = 0;
  virtual void ShowAndRaise() = 0;
  virtual void PressExit() = 0;  // hides the window
};

struct MapWindowHooks {
  // frmMap: show the display texts and the check boxes, options and boxes of the map state.
  std::function<void(const MapWindowDisplay&)> refreshMapWindow;
  // frmMap: only the format list's entry and the View button, set before a read so that they
  // stand also when the read fails.
  std::function<void(int fileTypeEntry, bool viewEnabled)> refreshMapFileControls;
  // The map image window, loaded (hidden) when it is not yet; null when there is none.
  std::function<MapImageView*()> mapImage;
  // The transect window (1-D inputs): whether shown, draw ("INITIALIZE" / "NOINITIALIZE"),
  // close (its Exit button).
  std::function<bool()> transectShown;
  std::function<void(const std::string& mode)> drawTransect;
  std::function<void()> closeTransect;
  // The contour levels and colours dialog (frmMapContours), modal, over the working copies
  // graphCurrentDetails, graphCurrentContours and graphCurrentMissingValue; true when the
  // user pressed OK (Cancel writes nothing).
  std::function<bool()> showContourLevelsDialog;
};
MapWindowHooks& MapHooks();

}  // namespace zq
