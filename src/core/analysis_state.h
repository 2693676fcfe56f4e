// The program-wide analysis state: the data arrays built from the data worksheet, their
// statistics, flags and bounds, the column assignments and filters, the run state, and
// (through the bases below) every subsystem's settings and results. The program has one
// instance, State(); a new project resets it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "anisotropy/anisotropy_state.h"
#include "cloud/cloud_state.h"
#include "core/graph_records.h"
#include "core/records.h"
#include "frequency/frequency_state.h"
#include "interpolation/interpolation_state.h"
#include "interpolation_aids/aids_state.h"
#include "maps/map_state.h"
#include "posting/posting_state.h"
#include "semivariance/semivariance_state.h"
#include "statistics/statistics_state.h"
#include "variogram_window/variogram_window_state.h"
#include "worksheet/worksheet_state.h"

namespace zq {

// A 2 x M matrix stored row by row: the M values of row 1, then the M values of row 2.
// Rows and columns are 1-based in At(), as the matrix is described to users and files.
template <typename T>
struct RowMatrix2 {
  std::vector<T> values;  // size 2 * M
  int Columns() const { return static_cast<int>(values.size() / 2); }
  void Resize(int m, const T& fill = T{}) { values.assign(2 * static_cast<size_t>(m), fill); }
  void Clear() { values.clear(); }
  T& At(int row, int col) { return values[(row - 1) * static_cast<size_t>(Columns()) + (col - 1)]; }
  const T& At(int row, int col) const {
    return values[(row - 1) * static_cast<size_t>(Columns()) + (col - 1)];
  }
  // Row r (1 or 2) as one contiguous block of M values.
  T* Row(int row) { return values.data() + (row - 1) * static_cast<size_t>(Columns()); }
  const T* Row(int row) const { return values.data() + (row - 1) * static_cast<size_t>(Columns()); }
  bool operator==(const RowMatrix2&) const = default;
};
using CoLocatedMatrix = RowMatrix2<double>;

// Whether a co-located sample has a primary value, told by its Z row of coLocatedRows (the
// worksheet row, or the missing marker where the row gave no Z). Never told by the value: a
// Z of -999 is a value like any other.
inline bool HasPrimaryRow(long zRow) { return zRow >= 1; }

// TransformType: 0 none, 1 natural log of value plus offset, 2 square root of value plus
// offset, 3 scale to 0-1 by the minimum and range.
enum TransformType { kTransformNone = 0, kTransformLog = 1, kTransformSqrt = 2, kTransformScale = 3 };
// BackTransformOption: 0 none, 1 standard, 2 weighted (log only).
enum BackTransformOption { kBackNone = 0, kBackStandard = 1, kBackWeighted = 2 };

// The data arrays and everything the data-array build reads and writes. Arrays are
// 0-based: record k (1-based, as users see it) is element k - 1.
struct DataState {
  // Primary records 1..N.
  std::vector<double> dataX, dataY, dataZ, dataZTransformed, dataDrift;
  std::vector<std::string> dataSampleId;
  std::vector<long> dataRecordRow;
  std::vector<long> dataSortIndex;  // entry k: record number - 1 of the k-th smallest Z
  // Covariate records 1..M.
  std::vector<double> dataXZ2, dataYZ2;
  CoLocatedMatrix coLocated, coLocatedTransformed;
  RowMatrix2<long> coLocatedRows;
  RowMatrix2<std::string> coLocatedSampleIds;
  std::vector<long> dataSortIndexZ2;

  bool dataBuilt = false;
  bool data2D = false;
  bool covariateAssigned = false;
  bool covariateBuilt = false;
  // X min, X max, Y min, Y max.
  std::array<double, 4> dataBounds{};
  std::array<double, 4> dataBoundsZ2{};

  StatisticsRecord statsZOriginal, statsZTransformed, statsZ2Original, statsZ2Transformed;

  int transformTypeZ = kTransformNone, transformTypeZ2 = kTransformNone;
  // One option per transform type, in the order log, square root, scaling.
  std::array<int, 3> backTransformZ{1, 1, 1}, backTransformZ2{1, 1, 1};
  double logOffsetZ = 0, logOffsetZ2 = 0;
  double sqrtOffsetZ = 0, sqrtOffsetZ2 = 0;

  // Column-assignment set: worksheet columns 1..64, 0 = not assigned.
  int wsSIDField = 0, wsXField = 0, wsYField = 0, wsZField = 0, wsZ2Field = 0, wsDriftField = 0;
  int wsSecXField = 0, wsSecYField = 0, wsSecDataField = 0, wsSecData2Field = 0;
  // Filter bounds (inclusive), missingMarker while not defined.
  bool wsFilterOn = false;
  double wsFilterXMin = missingMarker, wsFilterXMax = missingMarker;
  double wsFilterYMin = missingMarker, wsFilterYMax = missingMarker;
  double wsFilterZMin = missingMarker, wsFilterZMax = missingMarker;
  double wsFilterZ2Min = missingMarker, wsFilterZ2Max = missingMarker;
  bool wsRebuildNeeded = false;
  bool dupeAskAgainOff = false;  // the duplicate query is not shown again in this build

  std::string wsSIDName, wsXName, wsYName, wsZName, wsZ2Name;
  std::string wsDataTitle, wsDataTitleFirstLine;
  std::string wsBaseInputFile;
  std::array<int, 64> wsColumnDecimals{};
  int wsCurrentColumn = 1;
};

// Graph output settings, kept for the run only.
struct GraphOutputSettings {
  double printSize = 100;
  int graphOutputMode = 0;  // 0 print, 1 export, 2 copy
  // The last graph file's name, which the project reset sets; it does not choose the type.
  std::string graphFileName = "ZQGraph.wmf";
  // 0 emf, 1 bmp, 2 jpg, 3 png, 4 wmf: a run's first export offers an enhanced metafile.
  int graphExportType = 0;
  bool landscape = false;
  int firstPage = 0, lastPage = 0;
  int copies = 1;  // of the last worksheet print dialog
};

struct RunState {
  std::string parameterFilePath;
  // A save over an existing file of that name asks first: the name was made by the program
  // (after the data file of an import) or belongs to a DOS-era file converted without being
  // written, not to a project the user opened, saved or chose in this run.
  bool confirmReplaceOnSave = false;
  std::string krgOutputFile = "Untitled.krg";
  // The output name was typed or browsed by the user, not made by the program from the
  // project's name: it stays where it is when the project is saved into another folder. Kept
  // for the run only; a new or opened project starts with the program's name.
  bool krgOutputFileTyped = false;
  bool parametersChanged = false;
  bool cancelFlag = false;
  bool initializing = false;
  std::string userFolder;
  std::string tempFilePath, tempFilePath2;
  std::string helpFilePath;
  double programVersion = 9.013;
  double fileVersion = 0;
  std::string decimalSeparator = ".";
  // Appended to angle texts as a degree mark (UTF-8 degree sign).
  std::string degreeMark = "\u00B0";
  Rgb buttonFaceColor = MakeRgb(240, 240, 240);
  bool debugMode = false;
  bool makeMissingRequested = false;
  int captionHeight = 0;
  bool readingParameterFile = false;  // while a project file is being read
  std::string textBeforeEdit;         // a text box's text when it got the focus
  GraphOutputSettings graphOutput;
  // The button-face colour stored in the project file last read (only the upgrade of older
  // settings uses it); buttonFaceColor stays the running program's.
  Rgb storedButtonFaceColor = MakeRgb(240, 240, 240);
};

// Preferences and import settings: live copies and the defaults a reset copies from.
struct PreferenceState {
  Preferences preferences, preferenceDefaults;
  ImportSettings baseImport, baseImportDefaults;
};

struct AnalysisState : DataState,
                       RunState,
                       PreferenceState,
                       SemivarianceState,
                       InterpolationState,
                       InterpolationAidsState,
                       StatisticsState,
                       FrequencyState,
                       MapState,
                       GraphState,
                       PostingState,
                       WorksheetState,
                       VariogramWindowState,
                       CloudState,
                       AnisotropyState {};

// The program's one instance.
AnalysisState& State();
// Back to a freshly started program's state (every record at its default). Tests start here.
void ResetAnalysisState();

}  // namespace zq
