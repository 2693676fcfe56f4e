// What the map window's controls do to the map state, without the window: the variate and
// appearance check boxes, Draw, Browse, the format list, the map type and legend options,
// the band count and wireframe weave boxes with their spin buttons, the file-name box and the
// contour levels command; and the hooks the map serves for the other subsystems.
#pragma once

#include <optional>
#include <string>

#include "maps/map_state.h"

namespace zq {

// --- refresh rules -------------------------------------------------------------------------
bool MapImageShown();   // the map image window is shown (it is loaded, hidden, when not yet)
bool TransectShown();
void CloseMapImage();   // its Exit button, when shown
void CloseTransect();
// Appearance that only the map shows: redraw a shown map image.
void RefreshMapImage();
// Legend and grid lines: the map image, then a shown transect.
void RefreshMapAndTransect();
// Variates: redraw the shown windows, or close them when no variate is left.
void RefreshForVariates();

// --- variate check boxes (the state after a click, nested clicks included) ------------------
// Z: a 2-D or 3-D map never shows Z and its error together; ticking Z cuts the " (SD)" suffix
// off the title.
void DrawZClicked(bool checked);
// The error: only native and GSLib inputs carry one (false: refused, the box goes unticked);
// ticking appends " (SD)" to the title.
bool DrawErrorClicked(bool checked);
// The posting: loads the posting file (asking for another) when none is loaded; false when
// no posting can be had (the box goes unticked).
bool DrawPostingClicked(bool checked);

// --- appearance check boxes ----------------------------------------------------------------
enum class MapAppearance {
  ShowLegend, SurfaceContour, SurfaceColorBands, SurfaceSmoothing, SurfaceSolidPedestal, SurfaceWireframe,
  CeilingContourLines, CeilingColorBands, FloorContourLines, FloorColorBands, GridLinesX, GridLinesY, GridLinesZ
};
void AppearanceClicked(MapAppearance which, bool checked);
bool& AppearanceFlag(ContourDetails& contours, MapAppearance which);

// --- commands ------------------------------------------------------------------------------
// Draw: loads a named but unloaded input (and draws nothing), asks for a file or a variate
// when there is none, else draws the map (2-D input) or the transect (1-D input).
void DrawClicked();
// Browse: the open dialog, then the chosen file as the new map input, drawn when it loaded
// and a variate is chosen. False when the dialog was cancelled.
bool SelectFileClicked();
// The format list: another format reloads the named input.
void FileTypeChosen(int entry);
// View: false (after a message) when no file is named or it cannot be read.
bool CanViewMapInputFile();
// The contour levels command: the working copies, the dialog (hook), the copies back, and a
// redraw of a shown map image.
void ContoursDefineClicked();
// Map type option 1, 2 or 3: the type in force afterwards (a 2-D input refuses 1-d, a 1-D
// input 2-d and 3-d); a shown map of that kind is redrawn.
int MapTypeChosen(int index);
void LegendTypeChosen(int index);  // 0 continuous, 1 stepped
// The file-name box left with a typed path: it becomes the map input and shown image windows
// draw it; the box's text afterwards. A name that names no file, or a file that does not load
// as a map, is refused (nullopt) after its message: the map loaded, its name and the image
// windows stay as they were.
std::optional<std::string> MapInputFileEntered(const std::string& text);

// The band count box left: nullopt when the text is not a number (the box then puts back
// its text from before the edit and leaves again); otherwise the text it shows. Counts
// outside 1..15 are refused; the levels return to equal steps; a changed count redraws a
// shown map image once. `valueAtFocus` is the count when the box got the focus.
std::optional<std::string> BandCountLeft(const std::string& text, int& valueAtFocus);
// The band count spin button: the new text, or nullopt when nothing happened (at 1 down, at
// 15 up).
std::optional<std::string> BandCountSpin(const std::string& text, bool up);
// The wireframe weave box left (clamped into 0..99) and its spin button.
std::optional<std::string> WeaveLeft(const std::string& text, int& valueAtFocus);
std::optional<std::string> WeaveSpin(const std::string& text, bool up);

// "Map", or "Map (" + the input's file name + ")".
std::string MapWindowCaption();

// Which appearance controls a map type leaves usable.
struct MapTypeControls {
  bool surface = false;      // "Map Surface": contour lines, colour bands, smoothing
  bool legend = false;       // "Map Legend" with its options
  bool solid = false;        // pedestal and wireframe
  bool weave = false;        // "Weave" box and spin
  bool ceiling = false, floor = false;
  bool gridLinesXY = false;  // "Axis Grid Lines", X and Y
  bool gridLinesZ = false;
  bool contours = false;     // "Map Contour Levels": number, spin, Define
};
MapTypeControls MapTypeControlsOf(int mapType);

// The open dialog's filter and its first filter for a format.
const char* MapInputFilter();
int MapInputFilterIndex(int fileType);

namespace map_messages {
inline constexpr const char* kNoInputToDraw = "Sorry, you must define a map input file before a map can be drawn.";
inline constexpr const char* kNoVariate = "Sorry, you must choose a variate to map before drawing.";
inline constexpr const char* kNoInputToView = "Sorry, you must define a map input file prior to viewing.";
}  // namespace map_messages

// Installs the map logic where the data build, the resets and the interpolation run call it:
// Hooks().initializeMapParameters and adjustMapType, RunHooks().initializeMapParameters and
// loadMapInputFile, and the semivariance resets (closeDependentWindows, appended to).
void InstallMapLogicHooks();

}  // namespace zq
