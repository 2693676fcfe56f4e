// The layouts of project files written by older versions of the program, which only the
// reader knows, and their conversion into the records of this version. The section walk
// (parameter_file.cpp) calls these where a file's version says the older layout stands.
//
// Version thresholds in the walk: 3.05, 3.07, 3.1106, 3.1107, 3.1108, 3.1109, 3.11, 3.111,
// 5, 5.01, 5.3, 7, 7.012 and 9. Files before 5 carry numbers of an older scheme (3.05,
// 3.1106 ... 3.111, 4): only the numeric order of the stored Double matters.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/analysis_state.h"
#include "project/parameter_stream.h"

namespace zq {

// The preferences record that files before 3.07 hold after the version: read and dropped
// (the preferences come from the settings store instead).
void SkipOlderPreferences(ParameterReader& io);

// Which variogram model an older record is converted into: the isotropic model of Z or of
// the covariate / cross variable (each with its own linear-to-sill warning), or an
// anisotropic model (whose minor effective range is derived too, and which warns of nothing).
enum class OlderModelRole { IsotropicZ, IsotropicCovariate, Anisotropic };

// A variogram model of the layout before 7: the text, the fitted flag, the model type and
// the nugget, partial sill, ranges, RSS and r2 per type. The sill, the effective ranges
// (3 x range for the exponential model, sqrt(3) x range for the gaussian) and the
// automatic-fit block are derived. A linear-to-sill model (type 2, no longer offered) is
// marked not fitted; for an isotropic model the warning is noted once per read.
void ReadOlderVariogramModel(ParameterReader& io, VariogramModel& m, OlderModelRole role);

// The semivariance results of one variable in the layout before 7 (n classes; every array of
// the variable sized to n first, all zero). `primary` (Z): the log10 arrays are stored, the
// madograms from after 3.1108, the directional fractal fits in their place. Otherwise (Z2,
// the cross variable): the log10 arrays are computed, no madogram and no fractal fits.
// Directional results follow for two-dimensional data, ending with the anisotropic model.
void ReadOlderResults(ParameterReader& io, SemivarianceResults& res, std::array<FractalFit, 5>& fractal,
                      VariogramModel& aniso, std::size_t n, bool data2D, bool primary);

// An interpolation record of the layout before 9, converted into `k` (the kriging settings
// or the map's grid header); `s` gives the statistics, lag settings and preferences read or
// held so far.
void ReadOlderInterpolation(ParameterReader& io, InterpolationSettings& k, const AnalysisState& s);
// The cokriging settings that files before 9 did not keep, from the converted kriging settings.
void DeriveCokrigingSettings(const InterpolationSettings& k, CokrigingSettings& c);
// Point or block estimates, the discretisation points and the model choice of Z of the
// cokriging settings, from the kriging settings (files before 9).
void CokrigingDiscretizationFrom(const InterpolationSettings& k, CokrigingSettings& c);

// Simulation settings of files from 7 to before 9 (no column numbers: those of the slots
// become the preferences' default secondary-data columns).
void ReadOlderSimulation(ParameterReader& io, SimulationSettings& m, const Preferences& p);

// The map's contour block of files of 3.1106 and before, member by member into `c`.
void ReadOlderContourBlock(ParameterReader& io, ContourDetails& c, bool data2D);

// Conversion A: the log10 of the average distance and of the semivariance of each class
// with a positive semivariance; -999 elsewhere (and for a distance that is not positive).
void ComputeOlderLogs(LagClassSeries& r);

// dataSortIndex of files of 3.1109 and before, which did not store it: positions 0 to n - 1
// ordered by ascending Z.
void RebuildSortIndex(AnalysisState& s);

// What files before 5 (no covariate, no cross variable, no settings of section C before the
// variogram chart records) leave in place of those fields.
void SetFieldsOfFilesBefore5(AnalysisState& s);

// Files before 5.3 hold no chart style and none of the records stored with them: each such
// record is marked not initialised, so that its chart is drawn with the defaults.
void ClearRecordsOfFilesBefore53(AnalysisState& s);

// The worksheet a block of an older file belonged to, as the user knows it (`block` as
// WorksheetBlockId, or one of the two older blocks: the interpolation grid points of files
// before 9 and the blocks that this version drops unread).
inline constexpr int kOlderGridPointsBlock = -1;
inline constexpr int kOlderDroppedBlock = -2;
std::string OlderWorksheetName(int block);
// The note for the worksheets of an older file that could not be restored.
std::string OlderWorksheetsNote(const std::string& names);

// The linear-to-sill warnings (title "Zequira File Alert").
extern const char* const kLinearToSillWarningZ;
extern const char* const kLinearToSillWarningCovariate;

}  // namespace zq
