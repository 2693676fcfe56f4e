// Defaults of the interpolation settings and their re-derivation from the data.
#pragma once

#include <string_view>

#include "interpolation/interpolation_state.h"

namespace zq {

// Resets the interpolation settings records to their defaults and derives the data-dependent
// ones. Scope "All" (any letter case) resets every setting (a new project); any other word
// ("PARTIAL") keeps the user's settings and re-derives only what is unset (-999) or depends
// on the data. Window work (unloading the secondary-data, polygon and cross-validation
// windows, refilling the interpolation window) goes through EngineHooks().
void InitializeKrigingParameters(std::string_view scope);

// The default grid of the data (requested range and node counts and intervals), as the
// initialiser derives it when no grid was requested.
void DeriveDefaultGrid();

// The search of the cokriging settings as that of the kriging settings: the neighbour
// counts, the radius, the octants and the ellipse.
inline void CopySearchToCokriging(const InterpolationSettings& k, CokrigingSettings& c) {
  c.maxNeighbors = k.maxNeighbors;
  c.minNeighbors = k.minNeighbors;
  c.searchRadius = k.searchRadius;
  c.useOctants = k.useOctants;
  c.octantMax = k.octantMax;
  c.searchShape = k.searchShape;
  c.searchWidth = k.searchWidth;
  c.searchLength = k.searchLength;
  c.searchAngle = k.searchAngle;
}

}  // namespace zq
