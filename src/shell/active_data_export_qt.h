// Export Active Data (Data menu, Export Data): the records of the last data-array build,
// with their worksheet rows and transformed values, written to a file of the user's choice
// through the worksheet export.
#pragma once

namespace zq {

// The command: refuses while no data are defined or built; otherwise fills a hidden sheet
// under the progress window (Cancel or Esc stops it and nothing is exported) and hands it to
// ExportWorksheet, which asks for the file and the format.
void ExportActiveData();

// Registers ID_ExportActiveData (enabled while the data arrays are built) and installs the
// hook through which the build, the reset and the project reader enable it.
void RegisterActiveDataExportCommands();

}  // namespace zq
