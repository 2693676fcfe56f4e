// The one list of window modules that provide commands to the shell.
#include "app/commands.h"

#include "anisotropy/frmAnisoMap.h"
#include "app/module_hooks.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/cloud_commands_qt.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/graph_edit_qt.h"
#include "interpolation_aids/aids_registration_qt.h"
#include "interpolation_window/frmKrig.h"
#include "maps/map_registration_qt.h"
#include "models/frmModel.h"
#include "posting/posting_commands_qt.h"
#include "preferences/frmPreferences.h"
#include "project/frmConvertFile.h"
#include "project/project_commands_qt.h"
#include "shell/active_data_export_qt.h"
#include "statistics/summary_build_qt.h"
#include "variogram_window/frmAutocorgraph.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataWS.h"

namespace zq {

void RegisterAppCommands() {
  InstallModuleHooks();  // the data build's and the resets' calls into the logic modules
  // One call per window module, for example:
  //   RegisterInterpolationWindowCommands();   // ID_Krig, ID_CoKrig, ID_IDW, ID_Simulate, ...
  RegisterDataWorksheetCommands();    // ID_Worksheet, ID_WindowDataWorksheet, ID_AssignColumn, ID_ImportData
  RegisterImportCommands();           // the import window behind ID_ImportData and Import file
  RegisterProjectCommands();          // ID_New, ID_Open, ID_Save, ID_SaveFileAs: the project file
  RegisterLegacyConversionCommands();  // DOS-era files opened through zqread (hooks only)
  RegisterGraphSettingsCommands();    // the Graph Settings editor's services (hooks only)
  RegisterAutocorrelationCommands();  // ID_VariogramZ ... ID_FractalX, ID_WindowVariogramZ/Z2/X
  RegisterVariogramWindowCommands();  // the expanded variogram windows behind Expand (hooks only)
  RegisterModelWindowCommands();      // the model windows behind the Model buttons
  RegisterInterpolationWindowCommands();  // ID_Krig, ID_CoKrig, ID_IDW, ID_Simulate, ID_WindowInterpolation
  RegisterMapCommands();            // ID_3dMap, ID_2dMap, ID_Map, ID_WindowMap
  RegisterInterpolationAidsCommands();  // secondary data, polygons, cross validation (hooks only)
  RegisterPostingCommands();        // ID_QuantilesZ, ID_QuantilesZ2
  RegisterStatisticsCommands();     // Data Summary and regression windows
  RegisterFrequencyCommands();      // ID_FrequencyZ, ID_FrequencyZ2
  RegisterCloudCommands();          // the variance cloud behind the variogram charts' class points
  RegisterAnisotropyCommands();     // the surface windows behind the Surface buttons (hooks only)
  RegisterPreferencesCommands();    // ID_Preferences
  RegisterActiveDataExportCommands();  // ID_ExportActiveData and the hook that enables it
}

}  // namespace zq
