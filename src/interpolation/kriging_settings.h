// Defaults of the interpolation settings and their re-derivation from the data.
#pragma once

#include <string_view>

#include <string>

#include "interpolation/interpolation_state.h"

namespace zq {

struct AnalysisState;

// Resets the interpolation settings records to their defaults and derives the data-dependent
// ones. Scope "All" (any letter case) resets every setting (a new project); any other word
// ("PARTIAL") keeps the user's settings and re-derives only what is unset (-999) or depends
// on the data. Window work (unloading the secondary-data, polygon and cross-validation
// windows, refilling the interpolation window) goes through EngineHooks().
void InitializeKrigingParameters(std::string_view scope);

// The simple-kriging mean (krgSettings.skMean) as the data, Z and its transformation have it
// now. Without built data a derived mean is unset (-999), like the other settings that follow
// the data; with built data a derived mean is derived again (the mean of the transformed Z,
// rounded to the decimals of fmtZOriginal), and a typed one stays only while Z and its
// transformation are those it was typed for. InitializeKrigingParameters calls it, and so
// does a new transformation of Z (AnalysisHooks::transformationChangedZ).
void RefreshSimpleKrigingMean();
// The mean after a new transformation of Z, and the interpolation window refilled.
void SimpleKrigingMeanAfterTransformation();
// A mean the user typed: kept for the present Z and transformation.
void TypeSimpleKrigingMean(double mean);
// After a project is read: its mean counts as typed when it is not the one the data give.
void AdoptSimpleKrigingMean();
// The Z column, its name and the transformation (with its offset) a mean belongs to.
std::string SimpleKrigingMeanBasis(const AnalysisState& s);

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
