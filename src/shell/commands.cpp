// Tool table, menus, button band, command registry and tool states of the main window.
#include "shell/commands.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace zq {

// Holds the fixed tables of tools, menus and band buttons, and one shared registry with the
// handlers, the wanted on/off states and a single change listener. IDs are folded to lower case
// before they are compared or used as keys, so callers may write them in either case. Changes go
// through RegisterCommand, SetToolEnabled and their counterparts, which alter the registry first
// and then pass the folded ID to the listener, so the listener reads the new state when it asks
// back. SetContextTools turns the content of a child window into tool states and right-click menu
// settings.
const std::array<const char*, 13> kContextTools = {
    "ID_ExportGraph", "ID_EditGraph",  "ID_ListGraphValues", "ID_Print", "ID_ExportWorksheet",
    "ID_AssignColumn", "ID_DeleteColumn", "ID_InsertColumn", "ID_ImportData", "ID_Cut",
    "ID_Copy",        "ID_Paste",      "ID_Delete"};

// EnableCovariateTools walks this list and gives each tool the same state. An ID added here must
// also raise the array size, here and in the header.
const std::array<const char*, 23> kCovariateTools = {
    "ID_VariogramZ2",        "ID_VariogramX",         "ID_StdVariogramZ2",
    "ID_StdVariogramX",      "ID_MadogramZ2",         "ID_RodogramZ2",
    "ID_DriftZ2",            "ID_CorrelogramZ2",      "ID_CorrelogramX",
    "ID_CovarianceZ2",       "ID_CovarianceX",        "ID_RelativeGeneralZ2",
    "ID_RelativeGeneralX",   "ID_RelativePairwiseZ2", "ID_RelativePairwiseX",
    "ID_MoranZ2",            "ID_FractalZ2",          "ID_FractalX",
    "ID_FrequencyZ2",        "ID_QuantilesZ2",        "ID_SummaryStatisticsZ2",
    "ID_SummaryStatisticsXRegression", "ID_WindowDataSummaryZ2"};

// ID_DeleteRow and ID_ExportActiveData stand here but not in kContextTools, so SetContextTools
// does not turn them on again; that takes a separate SetToolEnabled call.
const std::array<const char*, 14> kStartupDisabledTools = {
    "ID_Print",          "ID_ExportGraph",      "ID_Copy",          "ID_Cut",
    "ID_Delete",         "ID_Paste",            "ID_EditGraph",     "ID_DeleteColumn",
    "ID_InsertColumn",   "ID_DeleteRow",        "ID_ExportActiveData", "ID_ExportWorksheet",
    "ID_ImportData",     "ID_ListGraphValues"};

namespace {

// Expands to three table rows without outer braces, so it stands like ordinary entries in the
// initialiser list. The IDs come from joining adjacent string literals, so stat must be a literal:
// "Variogram" gives ID_VariogramZ, ID_VariogramZ2 and ID_VariogramX.
#define Z_Z2_X(stat, zcap)                                                              \
  {"ID_" stat "Z", zcap, "Autocorrelation", "Primary variate", ""},                     \
      {"ID_" stat "Z2", "Secondary Variate (Z2)", "Autocorrelation", "Secondary variate", ""}, \
      {"ID_" stat "X", "Cross Variate (Z x Z2)", "Autocorrelation", "Cross variate", ""}
// The two-row form, for statistics that have no cross-variate tool; the primary caption is fixed
// here instead of passed in.
#define Z_Z2(stat)                                                                      \
  {"ID_" stat "Z", "Primary Variate (Z)", "Autocorrelation", "Primary variate", ""},    \
      {"ID_" stat "Z2", "Secondary Variate (Z2)", "Autocorrelation", "Secondary variate", ""}

// FindTool hands out pointers into this table, which stay valid because the vector is constant and
// is not resized after its construction.
const std::vector<ToolDef> kTools = {
    // File
    {"ID_New", "&New File", "File", "New parameter file", "New file "},
    {"ID_Open", "&Open File...", "File", "Open existing parameter file", "Open parameter file "},
    {"ID_Save", "&Save File", "File", "Save parameter file", "Save "},
    {"ID_SaveFileAs", "Save File &As...", "File", "Save as... ", ""},
    {"ID_PrinterSetup", "Printer S&etup...", "File", "Printer setup ", ""},
    {"ID_Print", "&Print...", "File", "Print", "Print "},
    {"ID_ExportGraph", "Export &Graph...", "File", "Export graph", ""},
    {"ID_Preferences", "P&references...", "File", "Preferences ", ""},
    {"ID_Exit", "E&xit", "File", "Exit ", ""},
    // Edit
    {"ID_Cut", "Cu&t", "Edit", "Cut text to clipboard", "Cut "},
    {"ID_Copy", "&Copy", "Edit", "Copy text to clipboard", "Copy "},
    {"ID_Paste", "&Paste", "Edit", "Paste clipboard contents", "Paste "},
    {"ID_Delete", "&Delete\t", "Edit", "Delete ", ""},
    {"ID_EditGraph", "Edit Graph", "Graph", "Edit Graph", ""},
    {"ID_SelectRow", "Select &Row", "Edit", "Select row ", ""},
    {"ID_SelectColumn", "Select &Column", "Edit", "Select column ", ""},
    {"ID_SelectAll", "Select &All", "Edit", "Select all ", ""},
    {"ID_Toolbar", "&Toolbar....", "Edit", "Customize Toolbar", ""},
    // Data
    {"ID_Worksheet", "&Worksheet", "Data", "Show data worksheet", "Worksheet "},
    {"ID_AssignColumn", "&Assign Column", "Data", "Assign column ", ""},
    {"ID_Sort", "&Sort", "Data", "Sort ", ""},
    {"ID_IncreaseDecimals", "&Increase Decimals", "Data", "Increase decimals ", ""},
    {"ID_DecreaseDecimals", "&Decrease Decimals", "Data", "Decrease decimals ", ""},
    {"ID_InsertRow", "Insert &Row", "Data", "Insert row ", ""},
    {"ID_InsertColumn", "Insert &Column", "Data", "Insert column ", ""},
    {"ID_DeleteRow", "Delete &Row", "Data", "Delete row ", ""},
    {"ID_DeleteColumn", "Delete &Column", "Data", "Delete column ", ""},
    {"ID_ImportData", "&Import Data (text or binary file)", "Data", "Import data ", ""},
    {"ID_ExportWorksheet", "Export &Worksheet", "Data", "Export worksheet to a file", ""},
    {"ID_ExportActiveData", "Export &Active Data", "Data", "Export active data to a file", ""},
    {"ID_ListGraphValues", "List Graph Values", "Graph", "List graph values", ""},
    {"ID_SummaryStatisticsZ", "&Primary Variate (Z)", "Data", "Summary statistics of Z", ""},
    {"ID_SummaryStatisticsZ2", "S&econdary Variate (Z2)", "Data", "Summary statistics of Z2", ""},
    {"ID_SummaryStatisticsXRegression", "&Cross Variate Regression (Z vs. Z2)", "Data",
     "Regression of Z on Z2", ""},
    {"ID_FrequencyZ", "&Primary Variate (Z)", "Data", "Frequency distribution of Z", ""},
    {"ID_FrequencyZ2", "S&econdary Variate (Z2)", "Data", "Frequency distribution of Z2", ""},
    {"ID_QuantilesZ", "&Primary Variate (Z)", "Data", "Quantiles posting of Z", ""},
    {"ID_QuantilesZ2", "S&econdary Variate (Z2)", "Data", "Quantiles posting of Z2", ""},
    // Autocorrelation: the statistic family
    Z_Z2_X("Variogram", "&Primary Variate (Z)"),
    Z_Z2_X("StdVariogram", "Primary Variate (Z)"),
    Z_Z2("Madogram"),
    Z_Z2("Rodogram"),
    Z_Z2("Drift"),
    Z_Z2_X("Correlogram", "Primary Variate (Z)"),
    Z_Z2_X("Covariance", "Primary Variate (Z)"),
    Z_Z2_X("RelativeGeneral", "Primary Variate (Z)"),
    Z_Z2_X("RelativePairwise", "Primary Variate (Z)"),
    Z_Z2("Moran"),
    Z_Z2_X("Fractal", "Primary Variate (Z)"),
    // Interpolate
    {"ID_Krig", "&Krig", "Interpolate", "Kriging", "Krig "},
    {"ID_CoKrig", "&CoKrig", "Interpolate", "Cokriging", "CoKrig "},
    {"ID_IDW", "&Inverse Distance Weighting (IDW)", "Interpolate", "Inverse distance weighting",
     "IDW "},
    {"ID_Simulate", "&Simulation", "Interpolate", "Conditional simulation", "Simulate "},
    // Map
    {"ID_3dMap", "&3d Map", "Map", "3-D surface map", ""},
    {"ID_2dMap", "&2d Map", "Map", "2-D contour map", ""},
    {"ID_1dTransect", "&1d Transect", "Map", "1-D transect", ""},
    {"ID_Map", "&Map", "Map", "Map of the interpolation output", "Map "},
    // Window
    {"ID_Cascade", "&Cascade", "Window", "Cascade windows", ""},
    {"ID_WindowDataWorksheet", "Data &Worksheet", "Window", "Data worksheet", ""},
    {"ID_WindowDataSummaryZ", "&Primary Variate (Z)", "Window", "Data summary of Z", ""},
    {"ID_WindowDataSummaryZ2", "S&econdary Variate (Z2)", "Window", "Data summary of Z2", ""},
    {"ID_WindowVariogramZ", "&Primary Variate (Z)", "Window", "Autocorrelation of Z", ""},
    {"ID_WindowVariogramZ2", "S&econdary Variate (Z2)", "Window", "Autocorrelation of Z2", ""},
    {"ID_WindowVariogramX", "C&ross Variate (Z x Z2)", "Window", "Autocorrelation of Z x Z2", ""},
    {"ID_WindowInterpolation", "&Interpolation", "Window", "Interpolation window", ""},
    {"ID_WindowMap", "&Map", "Window", "Map window", ""},
    // Help
    {"ID_Help", "Zequira &Help", "Help", "Help", "Help "},
    {"ID_Check", "&Check for  Zequira Update (via Internet)", "Help", "Check for updates", ""},
    {"ID_HowtoContact", "How to Co&ntact Us", "Help", "How to contact us", ""},
    {"ID_Email", "&E-mail Support", "Help", "Send mail to support", ""},
    {"ID_GotoWWW", "Zequira on the &Web", "Help", "Visit the Zequira web page", ""},
    {"ID_About", "&About Zequira...", "Help", "About Zequira", ""},
};
#undef Z_Z2_X
#undef Z_Z2

// Builds a sub-menu whose entries must match IDs made by Z_Z2_X above. Used for a statistic
// defined with Z_Z2, it would list an X tool that FindTool cannot find.
#define STAT_MENU3(stat, caption) \
  {"ID_mnu" stat, caption, {"ID_" stat "Z", "ID_" stat "Z2", "ID_" stat "X"}}
// The counterpart of Z_Z2: "Drift" gives the menu ID_mnuDrift with ID_DriftZ and ID_DriftZ2.
#define STAT_MENU2(stat, caption) {"ID_mnu" stat, caption, {"ID_" stat "Z", "ID_" stat "Z2"}}

// A flat list: a sub-menu is named as an entry of its parent and defined as an item of its own,
// and the two are joined only by the ID. Both spellings must therefore agree apart from case,
// including the blank and the ampersand in "ID_mnuWindowData &Summary". ID_Graph is in no menu bar
// entry and lacks the "ID_mnu" prefix, so IsMenuId is false for it although FindMenu finds it.
const std::vector<MenuDef> kMenus = {
    {"ID_mnuFile", "&File",
     {"ID_New", "ID_Open", kSeparator, "ID_Save", "ID_SaveFileAs", kSeparator, "ID_PrinterSetup",
      "ID_Print", kSeparator, "ID_ExportGraph", kSeparator, "ID_Preferences", kSeparator,
      "ID_Exit"}},
    {"ID_mnuEdit", "&Edit",
     {"ID_Cut", "ID_Copy", "ID_Paste", "ID_Delete", kSeparator, "ID_EditGraph", kSeparator,
      "ID_mnuDataSelect", kSeparator, "ID_Toolbar"}},
    {"ID_mnuDataSelect", "&Select", {"ID_SelectRow", "ID_SelectColumn", "ID_SelectAll"}},
    {"ID_mnuData", "&Data",
     {"ID_Worksheet", "ID_AssignColumn", "ID_Sort", "ID_mnuDataChangeDecimals", "ID_mnuDataInsert",
      "ID_mnuDataDelete", kSeparator, "ID_ImportData", "ID_mnuExportData", "ID_ListGraphValues",
      kSeparator, "ID_mnuDataSummary", "ID_mnuFrequency", "ID_mnuQuantiles"}},
    {"ID_mnuDataChangeDecimals", "Change Deci&mals", {"ID_IncreaseDecimals", "ID_DecreaseDecimals"}},
    {"ID_mnuDataInsert", "I&nsert", {"ID_InsertRow", "ID_InsertColumn"}},
    {"ID_mnuDataDelete", "&Delete", {"ID_DeleteRow", "ID_DeleteColumn"}},
    {"ID_mnuExportData", "&Export Data", {"ID_ExportWorksheet", "ID_ExportActiveData"}},
    {"ID_mnuDataSummary", "&Summary Statistics",
     {"ID_SummaryStatisticsZ", "ID_SummaryStatisticsZ2", "ID_SummaryStatisticsXRegression"}},
    {"ID_mnuFrequency", "&Frequency Distribution", {"ID_FrequencyZ", "ID_FrequencyZ2"}},
    {"ID_mnuQuantiles", "&Quantiles Posting", {"ID_QuantilesZ", "ID_QuantilesZ2"}},
    {"ID_mnuAutocorrelation", "&Autocorrelation",
     {"ID_mnuVariogram", kSeparator, "ID_mnuCorrelogram", "ID_mnuCovariance", "ID_mnuDrift",
      "ID_mnuFractal", "ID_mnuRelativeGeneral", "ID_mnuMadogram", "ID_mnuMoran",
      "ID_mnuRelativePairwise", "ID_mnuRodogram", "ID_mnuStdVariogram"}},
    STAT_MENU3("Variogram", "Variogram"),
    STAT_MENU3("Correlogram", "Correlogram"),
    STAT_MENU3("Covariance", "Covariance"),
    STAT_MENU2("Drift", "Drift"),
    STAT_MENU3("Fractal", "&Fractal"),
    STAT_MENU3("RelativeGeneral", "General Rel Variogram"),
    STAT_MENU2("Madogram", "Ma&dogram"),
    STAT_MENU2("Moran", "&Moran's I"),
    STAT_MENU3("RelativePairwise", "Pairwise Rel Variogram"),
    STAT_MENU2("Rodogram", "Rodogram"),
    STAT_MENU3("StdVariogram", "Standardized Variogram"),
    {"ID_mnuInterpolate", "&Interpolate", {"ID_Krig", "ID_CoKrig", "ID_IDW", "ID_Simulate"}},
    {"ID_mnuMap", "&Map", {"ID_3dMap", "ID_2dMap", "ID_1dTransect"}},
    {"ID_mnuWindow", "&Window",
     {"ID_Cascade", kSeparator, "ID_WindowDataWorksheet",
      "ID_mnuWindowData &Summary", "ID_mnuWindowAutocorrelation", "ID_WindowInterpolation",
      "ID_WindowMap"}},
    {"ID_mnuWindowData &Summary", "Data Summary", {"ID_WindowDataSummaryZ", "ID_WindowDataSummaryZ2"}},
    {"ID_mnuWindowAutocorrelation", "&Autocorrelation",
     {"ID_WindowVariogramZ", "ID_WindowVariogramZ2", "ID_WindowVariogramX"}},
    {"ID_mnuHelp", "&Help",
     {"ID_Help", "ID_Check", "ID_HowtoContact", "ID_Email", "ID_GotoWWW", kSeparator, "ID_About"}},
    {"ID_Graph", "Graph", {"ID_EditGraph", "ID_ExportGraph", "ID_ListGraphValues"}},
};
#undef STAT_MENU3
#undef STAT_MENU2

// Left-to-right order of the top-level menus; each ID needs a definition in kMenus.
const std::vector<const char*> kMenuBar = {"ID_mnuFile",      "ID_mnuEdit",          "ID_mnuData",
                                           "ID_mnuAutocorrelation", "ID_mnuInterpolate", "ID_mnuMap",
                                           "ID_mnuWindow",    "ID_mnuHelp"};

// The position matters as well as the ID, because the customise dialog identifies a button as
// "index:ID" with separators counted. ID_SummaryStatisticsZ2 stands at 14 and 22, so its two
// buttons can be hidden independently. Inserting or moving an entry shifts the later indexes, and
// hidden entries recorded under the old ones no longer match.
const std::vector<const char*> kBand = {
    "ID_New", "ID_Open", "ID_Save", "ID_Print", kSeparator, "ID_Cut", "ID_Copy", "ID_Paste",
    "ID_Sort", "ID_IncreaseDecimals", "ID_DecreaseDecimals", kSeparator, "ID_Worksheet",
    "ID_SummaryStatisticsZ", "ID_SummaryStatisticsZ2", "ID_FrequencyZ", "ID_FrequencyZ2",
    "ID_SummaryStatisticsXRegression", "ID_QuantilesZ", "ID_QuantilesZ2", "ID_VariogramZ",
    kSeparator, "ID_SummaryStatisticsZ2", "ID_VariogramZ2", "ID_VariogramX", "ID_FrequencyZ2",
    kSeparator, "ID_Krig", "ID_CoKrig", "ID_IDW", "ID_Simulate", "ID_Map", "ID_Help"};

// Handlers and states are kept apart, so a tool can have a state before its command is registered
// and keeps it after the command is removed.
struct Registry {
  // Keyed by folded ID. An empty handler may be stored, but the lookups treat it as no command.
  std::map<std::string, CommandHandler> commands;
  // Holds only the tools whose state was set; a missing key means enabled.
  std::map<std::string, bool> enabled;
  // One listener at a time; a new one replaces the old.
  std::function<void(const std::string&)> listener;
};

// Created on the first call, so code that registers commands early does not depend on the
// initialisation order of the source files.
Registry& Reg() {
  static Registry r;
  return r;
}

// Expects an ID that is already folded and does nothing while no listener is installed. Call it
// after the change, because the listener may query the registry.
void Notify(const std::string& folded) {
  if (Reg().listener) Reg().listener(folded);
}

}  // namespace

// The common key form for tables, registry and window names; a lookup that skips it would miss
// entries.
std::string FoldId(std::string_view id) {
  std::string r(id);
  std::transform(r.begin(), r.end(), r.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

bool SameId(std::string_view a, std::string_view b) { return FoldId(a) == FoldId(b); }

// rfind with start position 0 can match only at the beginning, so this is a prefix test. The
// prefix is written in lower case because the ID has been folded.
bool IsMenuId(std::string_view id) { return FoldId(id).rfind("id_mnu", 0) == 0; }

const std::vector<ToolDef>& ToolTable() { return kTools; }

// A linear search that folds each table ID as it goes. An unknown ID gives nullptr, which the
// caller must check.
const ToolDef* FindTool(std::string_view id) {
  const std::string f = FoldId(id);
  for (const auto& t : kTools)
    if (FoldId(t.id) == f) return &t;
  return nullptr;
}

const std::vector<const char*>& MenuBarMenus() { return kMenuBar; }
const std::vector<MenuDef>& AllMenus() { return kMenus; }

// Searches top-level menus and sub-menus alike; nullptr when the ID is not defined.
const MenuDef* FindMenu(std::string_view id) {
  const std::string f = FoldId(id);
  for (const auto& m : kMenus)
    if (FoldId(m.id) == f) return &m;
  return nullptr;
}

const std::vector<const char*>& ToolbarBand() { return kBand; }

// Dereferences the result without a check, so ID_mnuWindow must stay in kMenus. Separators count:
// the present list gives 7.
int WindowMenuFixedEntries() { return static_cast<int>(FindMenu("ID_mnuWindow")->entries.size()); }

// A second registration for the same ID replaces the first. The listener is told each time, even
// if the handler is equivalent.
void RegisterCommand(std::string_view id, CommandHandler handler) {
  const std::string f = FoldId(id);
  Reg().commands[f] = std::move(handler);
  Notify(f);
}

// Notifies even when nothing was registered under the ID.
void UnregisterCommand(std::string_view id) {
  const std::string f = FoldId(id);
  Reg().commands.erase(f);
  Notify(f);
}

// The second test rules out an entry that holds an empty handler, which would throw if it were
// called.
bool HasRegisteredCommand(std::string_view id) {
  auto it = Reg().commands.find(FoldId(id));
  return it != Reg().commands.end() && it->second;
}

// True means that the handler was called and returned, not that its work succeeded; an exception
// from it passes through to the caller.
bool RunRegisteredCommand(std::string_view id) {
  auto it = Reg().commands.find(FoldId(id));
  if (it == Reg().commands.end() || !it->second) return false;
  CommandHandler h = it->second;  // the command may re-register itself
  h();
  return true;
}

// The IDs are copied out first, since clearing destroys the keys. Notices follow only once the
// registry is empty, so the listener does not see a half-cleared set of commands.
void ClearRegisteredCommands() {
  std::vector<std::string> ids;
  for (auto& [k, v] : Reg().commands) ids.push_back(k);
  Reg().commands.clear();
  for (auto& k : ids) Notify(k);
}

void SetToolEnabled(std::string_view id, bool enabled) {
  const std::string f = FoldId(id);
  auto it = Reg().enabled.find(f);
  // An unchanged state sends no notice, which keeps repeated sweeps over the tool lists cheap. A
  // tool without an entry counts as changed even when it is set to true, its default.
  if (it != Reg().enabled.end() && it->second == enabled) return;
  Reg().enabled[f] = enabled;
  Notify(f);
}

// Reports only the wanted state; whether a command exists is answered by HasRegisteredCommand.
bool ToolEnabled(std::string_view id) {
  auto it = Reg().enabled.find(FoldId(id));
  return it == Reg().enabled.end() || it->second;
}

// Forgets the stored states, so the tools fall back to enabled, not to the start-up states. For
// those, SetStartupToolStates must be called.
void ResetToolStates() {
  std::vector<std::string> ids;
  for (auto& [k, v] : Reg().enabled) ids.push_back(k);
  Reg().enabled.clear();
  for (auto& k : ids) Notify(k);
}

// Does not report existing states or commands to the new listener. An empty function switches
// notices off.
void SetToolChangeListener(std::function<void(const std::string&)> listener) {
  Reg().listener = std::move(listener);
}

// Sets the tools one by one, so the listener can be called once for each tool that changes, not
// once for the sweep.
void EnableCovariateTools(bool enabled) {
  for (const char* id : kCovariateTools) SetToolEnabled(id, enabled);
}

// Touches only the listed tools; other stored states remain as they were.
void SetStartupToolStates() {
  for (const char* id : kStartupDisabledTools) SetToolEnabled(id, false);
  SetToolEnabled("ID_AssignColumn", true);
  EnableCovariateTools(false);
}

// Works in two parts: a row of flags, applied to kContextTools by index at the end, and the menu
// items in rc, which are only returned for the caller to apply. An item not assigned in the chosen
// case stays Keep. The whole row is applied each time, so nothing carries over from the window
// that was active before.
RightClickStates SetContextTools(MenuContent content, std::string_view windowName) {
  // Columns of the tool table: ExportGraph, EditGraph, ListGraphValues, Print, ExportWorksheet,
  // AssignColumn, DeleteColumn, InsertColumn, ImportData, Cut, Copy, Paste, Delete.
  using Row = std::array<bool, 13>;
  const std::string name = FoldId(windowName);
  const bool autocor = name == "frmautocor" || name == "frmautocor2" || name == "frmautocorx";
  RightClickStates rc;
  const auto on = ItemState::On, off = ItemState::Off;
  Row row{};
  switch (content) {
    // All thirteen tools go off, while the right-click menu is left untouched.
    case MenuContent::None: row = {}; break;
    case MenuContent::ReadOnlySheet:
      // Print, Export Worksheet and Copy: what can be done without changing the cells.
      row = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0};
      rc.makeMissingVisible = off, rc.blank1Visible = off, rc.editGraphVisible = off;
      rc.listValuesVisible = off, rc.cutEnabled = off, rc.copyEnabled = on;
      rc.pasteEnabled = off, rc.deleteEnabled = off;
      break;
    case MenuContent::EditableSheet:
      // Only this sheet gets the column tools; the three graph tools are the only ones that stay
      // off.
      if (name == "frmdataws") {
        row = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        rc.makeMissingVisible = on, rc.blank1Visible = on;
      } else {
        // Like the data sheet but without assigning, deleting or inserting columns; import and the
        // clipboard tools remain on.
        row = {0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1};
        rc.makeMissingVisible = off, rc.blank1Visible = off;
      }
      rc.editGraphVisible = off, rc.listValuesVisible = off;
      rc.cutEnabled = on, rc.copyEnabled = on, rc.pasteEnabled = on, rc.deleteEnabled = on;
      break;
    case MenuContent::Chart2D:
    case MenuContent::Chart3D:
      // Leaves the switch before rc is filled, so the right-click items stay Keep for these
      // windows, unlike for other charts.
      if (autocor) {
        row = {};
        break;
      }
      // Export Graph, Edit Graph, Print and Copy; index 2, List Graph Values, is decided next.
      row = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0};
      // Searches for the names inside the window name, so variants with a prefix or suffix are
      // excluded too. A 2-D chart in "frmPosting" gives false, as does a 3-D chart in whatever
      // window.
      row[2] = content == MenuContent::Chart2D && name.find("frmposting") == std::string::npos &&
               name.find("frmpolygonmap") == std::string::npos;
      rc.makeMissingVisible = off, rc.blank1Visible = on, rc.editGraphVisible = on;
      // The item stays visible on charts and is merely disabled where the values cannot be listed,
      // in step with the tool of the same purpose.
      rc.listValuesVisible = on, rc.listValuesEnabled = row[2] ? on : off;
      rc.cutEnabled = off, rc.copyEnabled = on, rc.pasteEnabled = off, rc.deleteEnabled = off;
      break;
    case MenuContent::Text:
      row = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0};
      rc.makeMissingVisible = off, rc.blank1Visible = off, rc.editGraphVisible = off;
      rc.listValuesVisible = off, rc.cutEnabled = off, rc.copyEnabled = on;
      rc.pasteEnabled = off, rc.deleteEnabled = off;
      break;
  }
  // Row and kContextTools share one order, so reordering either without the other would switch the
  // wrong tools. Only tools whose stored state changes reach the listener.
  for (size_t i = 0; i < kContextTools.size(); ++i) SetToolEnabled(kContextTools[i], row[i]);
  return rc;
}

}  // namespace zq
