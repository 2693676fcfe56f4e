// The locations of jackknife and specified-point runs of the distance-weighting, cokriging
// and simulation engines: the jackknife worksheet (secondary-data purpose 4) and the
// interpolation-grid worksheet (purpose 5), checked and read.
#pragma once

#include <vector>

namespace zq {

struct LocationList {
  std::vector<double> x, y;  // y is 0 for one-dimensional data
  std::vector<double> actual;  // jackknife: the measured value of each row
};

// Jackknife rows: X, Y (two-dimensional data) and the measured value. False after a
// refusal message ("Zequira Data Alert"), with cancelFlag set.
bool ReadJackknifeLocations(bool twoD, LocationList& out);

// Specified points: X and Y (two-dimensional data). False after a refusal message.
bool ReadSpecifiedLocations(bool twoD, LocationList& out);

}  // namespace zq
