// The project (parameter) file: the whole analysis state as one stream of values, version
// number first, in the layout of this program's version. Qt-free: the bytes are made and
// taken here; parameter_file_ops.h frames the save and the read (names, messages, the
// temporary file, the swap into the running state).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis_state.h"
#include "core/sheet.h"

namespace zq {

// The files of the layout written here start at this version; older ones need conversion.
inline constexpr double kCurrentLayoutVersion = 9.0;
// From this version the file holds the settings of the data block (names, transformation,
// filter, lag settings, models, interpolation settings, ...) and of the covariate section
// whether or not the arrays are built; only the arrays follow `dataBuilt` and
// `covariateBuilt`. Older files hold those settings with built arrays only.
inline constexpr double kSettingsWithoutArraysVersion = 9.012;
// From this version the pair counts of the lag classes and of the variance cloud are 64-bit
// (Int64): a class can hold more than 2^31 pairs. Older files hold them as Longs.
inline constexpr double kWidePairCountsVersion = 9.013;

// The worksheet blocks W1 to W10 of the file, in this order, and the secondary-data
// worksheets (W11) by purpose.
enum WorksheetBlockId {
  kBlockDataWorksheet = 0,  // frmDataWS
  kBlockFreqListingZ,       // frmFreqWS
  kBlockPolygon,            // frmPolygonWS
  kBlockIntervalsZ,         // frmSemIntervalsWS
  kBlockCloudListing,       // frmCloudWS
  kBlockRegressListing,     // frmRegressWSX
  kBlockIntervalsX,         // frmSemIntervalsWSX
  kBlockFreqListingZ2,      // frmFreqWS2
  kBlockIntervalsZ2,        // frmSemIntervalsWS2
  kBlockXValidListing,      // frmXValidWS
  kFixedBlockCount
};
// The purposes of the secondary-data worksheets in the order their blocks are stored.
inline constexpr std::array<int, 7> kSecondaryBlockOrder = {1, 2, 4, 5, 6, 7, 3};

// The chart styles of the single charts of Z and Z2 (polygon map to the semivariance surface
// of Z2) in the order the file stores them.
std::array<ChartStyle*, 20> SingleChartStyles(AnalysisState& s);

// The state's slot of a fixed worksheet block (W2 to W10); null for the data worksheet,
// whose sheet belongs to its window, and for a block no state slot holds yet.
std::shared_ptr<Sheet>* WorksheetBlockSlot(AnalysisState& s, int block);

// The defined flag of a secondary-data purpose (1 to 7).
bool& SecondaryPurposeDefined(AnalysisState& s, int purpose);

// The sheets of the worksheet blocks as one save sees them. A null or empty sheet is
// written as a block of length 0.
struct WorksheetSheets {
  std::array<const Sheet*, kFixedBlockCount> fixed{};
  std::array<const Sheet*, 7> secondary{};  // by purpose - 1
};
// The state's sheets, with the data worksheet's sheet given by the caller (may be null).
WorksheetSheets StateWorksheetSheets(AnalysisState& s, const Sheet* dataWorksheet);

// Puts the bytes of one worksheet block (after its length) into the file being made; false
// when the user stopped it, which stops the save.
using WorksheetBlockCopy = std::function<bool(std::string& out, std::string_view block)>;

// The whole file for the state. Before it writes, it clears the defined flag of every
// secondary-data purpose whose worksheet is not loaded (no sheet in the state), as the file
// then holds no block for it. Every state can be written: without `copy` (the blocks are
// appended as they are) it fails only on a text or block longer than its length field can
// say (ParameterWriteError, beyond 2 GB); with it, nullopt when a block's copy was stopped.
std::optional<std::string> WriteParameterBytes(AnalysisState& s, const WorksheetSheets& sheets,
                                               const WorksheetBlockCopy& copy);
std::string WriteParameterBytes(AnalysisState& s, const WorksheetSheets& sheets);

// The sheets a read restored, to be put in place once the whole file was read.
struct RestoredSheets {
  std::array<std::optional<Sheet>, kFixedBlockCount> fixed;
  std::array<std::optional<Sheet>, 7> secondary;  // by purpose - 1
  // A file read whole but for a worksheet whose entries lie below the last row a sheet can
  // have (written by an earlier build): the worksheet, as the user knows it. The read fails.
  std::string beyondRowLimit;
};

// How the version number stored first classes a file.
enum class ParameterFileKind { Current, Older, Legacy, Foreign, Later };
ParameterFileKind ClassifyParameterVersion(double fileVersion, double programVersion,
                                           std::string_view path);

// Reads a whole file of the current layout into `s` (which starts as a copy of the running
// state: fields the file does not hold keep their values) and the restored sheets. False
// when the bytes are damaged, cut short or hold a count whose data they do not hold, and when
// a worksheet has entries below the last row a sheet can have (`sheets.beyondRowLimit` then
// names it); `s` and `sheets` are then half-filled and must be dropped.
// Files of older versions are read by their layouts and converted on the way in; what the
// user should be told of (a linear-to-sill model, worksheets that could not be restored) is
// put in `notes` when the read succeeds.
bool ReadParameterBytes(std::string_view bytes, AnalysisState& s, RestoredSheets& sheets,
                        std::vector<std::string>* notes = nullptr);

// Puts restored sheets into the state's slots: into the sheet a slot already holds (so that
// windows sharing it keep sharing it) or a new one. The data worksheet's sheet and the
// blocks without a slot are left to the caller.
void InstallRestoredSheets(AnalysisState& s, RestoredSheets& sheets);

}  // namespace zq
