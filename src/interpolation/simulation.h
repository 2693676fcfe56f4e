// The conditional simulation engine: realisations of Z (as transformed for the analysis) on
// the regular grid by sequential Gaussian simulation with the fitted model, summarised node
// by node as the mean and variance of the realisations or as the fraction of them above a
// threshold.
#pragma once

#include <functional>
#include <iosfwd>
#include <vector>

#include "interpolation/output_records.h"

namespace zq {

struct SimulationCall {
  bool backtransform = false;
  std::ostream* output = nullptr;
  // When given, receives every realisation (in the units summarised) one after the other,
  // nodes by simulation index.
  std::vector<double>* realisations = nullptr;
};

// Runs the engine on State() (simSettings, krgSettings, the data and the model of Z). False
// when refused or cancelled (cancelFlag set, nothing written). `nodes` receives the node
// arrays before they are written.
bool Simulate(const SimulationCall& call, NodeResults* nodes = nullptr);

// Window work the engine asks for; an empty hook is skipped.
struct SimulationHooks {
  // The secondary-data button of the simulation tab: opens the worksheet of the selected kind.
  std::function<void()> openSecondaryData;
};
SimulationHooks& SimHooks();

// Normal scores of a data set, element by element: the i-th smallest of n values gets the
// standard normal quantile of (c(i - 1) + c(i)) / 2, c(i) being 1/n accumulated i times;
// equal values keep their order and get consecutive scores. The co-located covariate goes
// through it.
std::vector<double> NormalScores(const std::vector<double>& data);

namespace sim_messages {
inline constexpr const char* kGridOnly =
    "Conditional simulation can be performed only on a grid, so simulating specific points or a non-uniform grid "
    "cannot be performed. Do you want to continue anyway?";
inline constexpr const char* kLinearModel =
    "The linear variogram model has no sill, so sequential Gaussian simulation cannot use it. Please choose another "
    "variogram model.";
}  // namespace sim_messages

}  // namespace zq
