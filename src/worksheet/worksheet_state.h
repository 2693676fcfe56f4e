// The data worksheet's own run state: the rebuild switches kept for the run, the data ranges
// the filter dialog found, and the answer of the warning notice.
#pragma once

#include "core/records.h"

namespace zq {

struct WorksheetState {
  // Copies for the run of the preferences wsDefaultRebuildOnImport / ...OnReassign.
  bool wsRebuildOnImport = true;
  bool wsRebuildOnReassign = true;
  // Data range of the column assigned to X, Y, Z and Z2 as the filter dialog last found it.
  double wsDataXMin = missingMarker, wsDataXMax = missingMarker;
  double wsDataYMin = missingMarker, wsDataYMax = missingMarker;
  double wsDataZMin = missingMarker, wsDataZMax = missingMarker;
  double wsDataZ2Min = missingMarker, wsDataZ2Max = missingMarker;
  // The whole text of the "Data Title / Description" box, trimmed.
  std::string wsDataDescription;
  // Set by the warning notice's OK when "Don't display this warning" is ticked.
  bool noticeSuppressed = false;
  // The file being imported, its purpose (1 data worksheet, 2 secondary data) and the answer
  // of the append question (-1 cancel, 0 replace, 1 rows below, 2 columns to the right).
  std::string importFilePath;
  int importPurpose = 1;
  int importAppendMode = 0;
};

}  // namespace zq
