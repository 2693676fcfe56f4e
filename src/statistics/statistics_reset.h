// Erasing the statistics of Z and Z2 when the data they describe are no longer valid.
#pragma once

#include <string_view>

namespace zq {

// Statistics of Z and Z2: flags, bounds, names, records (eleven fields -999), the
// regression (all -999), graph records and windows. Scope "All" (any letter case) also
// sets both transforms back to none; any other word keeps them.
void InitializeStatistics(std::string_view scope);

// The same for Z2 alone; the regression record, Z and dataBuilt are left as they are.
void InitializeCovariateStatistics(std::string_view scope);


}  // namespace zq
