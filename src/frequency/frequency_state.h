// What the frequency distribution windows keep in the program-wide state: the plot type each
// window shows, which chart a main-window graph command acts on, and the listing sheets.
#pragma once

#include <cstdint>
#include <memory>

namespace zq {

class Sheet;

// FrequencyPlotType: the chart a frequency window shows.
enum FrequencyPlotType { kPlotFrequency = 0, kPlotCumulative = 1, kPlotNormalProbability = 2 };

struct FrequencyState {
  // Saved with the project.
  std::int32_t freqPlotTypeZ = kPlotFrequency;
  std::int32_t freqPlotTypeZ2 = kPlotFrequency;
  // 0 the chart of original values, 1 that of transformed values; for the run only.
  std::int32_t freqChosenTransformed = 0;
  // True while the right-click menu opened from a frequency chart is up.
  bool freqPopupActive = false;
  // The sheets of the listing windows of Z and Z2 while those windows are loaded (null
  // otherwise); the project file saves and restores them.
  std::shared_ptr<Sheet> freqListingZ, freqListingZ2;
};

}  // namespace zq
