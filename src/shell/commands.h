// The command surface of the main window, without Qt: the tool table (every tool ID with its
// caption, category and hints), the menus and the button band, the registry through which
// window modules provide the commands that open their windows, and the enabled state of
// every tool (start-up states, covariate tools, the context tools of the active window).
//
// How a window module plugs in (for example the interpolation window):
//
//     zq::RegisterCommand("ID_Krig", [] { /* set krgRunType, load and show frmKrig */ });
//
// from a registration function that src/app/commands.cpp calls at start-up. The main window
// enables the tool as soon as a command is registered for it (a tool without a command stays
// disabled), and the dispatcher runs it, after any precondition the shell itself checks
// (data built, covariate built). IDs compare without regard to case everywhere.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

struct ToolDef {
  const char* id;
  const char* caption;      // "&" marks the access key
  const char* category;     // "File", "Edit", "Data", "Autocorrelation", ...
  const char* description;  // status-line hint ("" when none)
  const char* tip;          // tooltip ("" when none)
};

// A menu tool (ID beginning "ID_mnu") and its entries: tool IDs, "|" for a separator, or the
// ID of a sub-menu.
struct MenuDef {
  const char* id;
  const char* caption;
  std::vector<const char*> entries;
};

inline constexpr const char* kSeparator = "|";

const std::vector<ToolDef>& ToolTable();
const ToolDef* FindTool(std::string_view id);
// The menus of the menu bar, in order; sub-menus are found with FindMenu.
const std::vector<const char*>& MenuBarMenus();
const MenuDef* FindMenu(std::string_view id);
const std::vector<MenuDef>& AllMenus();
// The button band "Zequira Tools" as built ("|" = separator). A tool may stand twice.
const std::vector<const char*>& ToolbarBand();

std::string FoldId(std::string_view id);  // lower case
bool SameId(std::string_view a, std::string_view b);
bool IsMenuId(std::string_view id);       // begins "ID_mnu"

// Number of fixed entries of the File menu (separators included) and of the Window menu.
inline constexpr int kFileMenuFixedEntries = 14;
int WindowMenuFixedEntries();

// The thirteen context tools, in the order in which they are set for a child window.
extern const std::array<const char*, 13> kContextTools;
// The 23 tools that need covariate data.
extern const std::array<const char*, 23> kCovariateTools;
// The tools the main window disables at start-up (ID_AssignColumn is enabled then).
extern const std::array<const char*, 14> kStartupDisabledTools;

// --- command registry ---------------------------------------------------------------------
using CommandHandler = std::function<void()>;
void RegisterCommand(std::string_view id, CommandHandler handler);
void UnregisterCommand(std::string_view id);
bool HasRegisteredCommand(std::string_view id);
// Runs the registered command; false when none is registered.
bool RunRegisteredCommand(std::string_view id);
void ClearRegisteredCommands();

// --- enabled state of the tools -----------------------------------------------------------
// The state the program wants for a tool (true until set). Whether the tool can actually be
// clicked also needs a command behind it: the main window combines both.
void SetToolEnabled(std::string_view id, bool enabled);
bool ToolEnabled(std::string_view id);
void ResetToolStates();
// Called with the folded ID after every change of a state or of the registry.
void SetToolChangeListener(std::function<void(const std::string& foldedId)> listener);

// Sets the 23 covariate tools to `enabled` in one sweep.
void EnableCovariateTools(bool enabled);
// The start-up states: the fourteen output, clipboard, graph, worksheet, export and import
// tools off, ID_AssignColumn on, the covariate tools off.
void SetStartupToolStates();

// What decides the context tools of a child window: its first spreadsheet, chart or text box.
enum class MenuContent { None, ReadOnlySheet, EditableSheet, Chart2D, Chart3D, Text };

// The right-click menu items a child window sets; an item left "Keep" is not touched.
enum class ItemState { Keep, Off, On };
struct RightClickStates {
  ItemState makeMissingVisible = ItemState::Keep, blank1Visible = ItemState::Keep,
            editGraphVisible = ItemState::Keep, listValuesVisible = ItemState::Keep,
            listValuesEnabled = ItemState::Keep, cutEnabled = ItemState::Keep,
            copyEnabled = ItemState::Keep, pasteEnabled = ItemState::Keep,
            deleteEnabled = ItemState::Keep;
};

// Sets the thirteen context tools for a window of the given name whose deciding control is
// `content`, and returns what the right-click menu must show. Editable sheets of "frmDataWS"
// are the data sheet; charts of "frmAutocor", "frmAutocor2", "frmAutocorX" turn every context
// tool off; List Graph Values needs a 2-D chart outside the posting and polygon maps.
RightClickStates SetContextTools(MenuContent content, std::string_view windowName);

}  // namespace zq
