// Plain records shared across the program: the statistics record, the preferences and the
// import settings, and the marker of a missing value.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/one_character.h"

namespace zq {

// Marks a missing value or an unset setting in arrays, bounds, limits and results.
// Every transform passes it through unchanged. It is not the worksheet's missing-value
// indicator (the MissingValue preference).
inline constexpr double missingMarker = -999.0;

// RGB colour as the windowing platform gives it: red + 256 green + 65536 blue.
using Rgb = std::int32_t;
constexpr Rgb MakeRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Descriptive statistics of one variable; the field order is part of the project file.
struct StatisticsRecord {
  double count = 0;
  double missingCount = 0;
  double minimum = 0;
  double maximum = 0;
  double mean = 0;
  double populationVariance = 0;
  double sampleVariance = 0;
  double standardDeviation = 0;
  double kurtosis = 0;
  double kurtosisStdError = 0;
  double skewness = 0;
  double skewnessStdError = 0;
  double correctedSumOfSquares = 0;
  double backMean = 0;
  double backVariance = 0;
  double range = 0;
  double backStdDev = 0;
  bool operator==(const StatisticsRecord&) const = default;
};

// The program-wide options, one field per settings key (the key is the field's name).
// Flags are bool here and "True"/"False" in the store.
struct Preferences {
  double MissingValue = -99;
  bool ToolTips = true;
  bool ShowAllWarnings = true;
  bool Subsample = true;
  bool GSLibOrder = true;
  bool ZNameInWindowsCaption = true;
  Rgb graphBackgroundColor = MakeRgb(240, 240, 240);
  Rgb windowBackgroundColor = MakeRgb(171, 171, 171);
  bool fmtXAuto = true, fmtYAuto = true, fmtZOriginalAuto = true, fmtZTransformedAuto = true,
       fmtZSVarOriginalAuto = true, fmtZSVarTransformedAuto = true, fmtDriftAuto = true;
  std::string fmtX = "#0.00", fmtY = "#0.00", fmtZOriginal = "#0.00", fmtZTransformed = "#0.00",
              fmtZSVarOriginal = "#0.00", fmtZSVarTransformed = "#0.00", fmtDrift = "#0.00";
  std::int32_t wsDefaultSIDField = 0, wsDefaultXField = 1, wsDefaultYField = 2,
               wsDefaultZField = 3, wsDefaultZ2Field = 0, wsDefaultDriftField = 0;
  std::int32_t wsDefaultDataDecimals = 2;
  bool wsDefaultRebuildOnReassign = true;
  bool wsDefaultRebuildOnImport = true;
  std::int32_t wsDefaultSecXField = 1, wsDefaultSecYField = 2, wsDefaultSecDataField = 3,
               wsDefaultSecData2Field = 4;
  std::int32_t dupeContinueActionType = 3;
  bool dupeContinueAction = true;
  std::int32_t mapInputFileType = 0;
  // Indexed 1 to 15; element 0 is unused.
  std::array<Rgb, 16> mapContourDefaultColor = {
      0,
      MakeRgb(0, 207, 255), MakeRgb(0, 144, 255), MakeRgb(0, 0, 255),   MakeRgb(0, 255, 0),
      MakeRgb(0, 207, 0),   MakeRgb(0, 144, 0),   MakeRgb(0, 96, 0),    MakeRgb(255, 255, 0),
      MakeRgb(255, 144, 0), MakeRgb(255, 0, 0),   MakeRgb(207, 0, 0),   MakeRgb(144, 0, 0),
      MakeRgb(255, 0, 255), MakeRgb(144, 96, 207), MakeRgb(255, 255, 255)};
  bool mapContourIncludeColors = true;
  bool fmtX2Auto = true, fmtY2Auto = true, fmtZ2OriginalAuto = true, fmtZ2TransformedAuto = true,
       fmtZ2SVarOriginalAuto = true, fmtZ2SVarTransformedAuto = true;
  std::string fmtX2 = "#0.00", fmtY2 = "#0.00", fmtZ2Original = "#0.00",
              fmtZ2Transformed = "#0.00", fmtZ2SVarOriginal = "#0.00",
              fmtZ2SVarTransformed = "#0.00";
  bool semOffset = false;
  std::int32_t semActiveLagPercent = 50;
  std::int32_t semNLagIntervals = 15;
  bool semSubsample = false;
  std::int32_t semNSubsamples = 10000;
  bool idwInverse = true;
  double idwSmoothing = 0;
  double idwPower = 1;
  bool autoAnisoMap = false;
  bool autoDrawMap = true;
  bool simUseDifferentSeed = false;
  bool simUseMultiGridRefinements = true;
  std::int32_t simNSimulations = 1000;
  bool krgReportVarianceAsSD = true;
  bool operator==(const Preferences&) const = default;
};

// Import defaults, kept in the section "Import" as "baseImport" + field name.
struct ImportSettings {
  std::string InputFileType = "text";
  std::int32_t InputFormatType = 0;
  std::int32_t RecordFormat = 2;
  OneCharacter CharacterSeparator = ' ';
  std::int32_t MissingType = 1;
  double NumericMissing = -99;
  OneCharacter CharacterMissing = '.';
  std::int32_t HeaderFormat = 1;
  std::int32_t HeaderNumFixed = 0;
  std::int32_t FieldNameFormat = 4;
  OneCharacter FieldNameSeparator = ',';
  std::string FileExtension = "*.dat";
  bool operator==(const ImportSettings&) const = default;
};

}  // namespace zq
