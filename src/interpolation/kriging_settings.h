// Defaults of the interpolation settings and their re-derivation from the data.
#pragma once

#include <string_view>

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

}  // namespace zq
