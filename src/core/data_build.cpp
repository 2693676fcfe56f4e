// The data-array build.
#include "core/data_build.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <numeric>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/duplicates.h"
#include "core/number_format.h"
#include "core/progress_last_look.h"
#include "core/separation_bounds.h"
#include "core/services.h"
#include "core/statistics.h"
#include "core/status.h"
#include "core/transforms.h"

namespace zq {
namespace {

// Begins with two spaces because S() appends it straight after the closing full stop of an alert.
constexpr const char* kFilterSentence =
    "  You should also check to ensure that the data filter is set to an appropriate range "
    "(press the Filter command or turn Filtering off).";

// Strips blanks, tabs and line ends from both ends only; line breaks inside the text stay, which
// is why Run cuts the title's first line separately. Text made of nothing else gives an empty
// string.
std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

// Whether a cell shows any text once trimmed.
bool ShowsText(const Sheet& sheet, int row, int col) {
  switch (sheet.Type(row, col)) {
    case CellType::Empty: return false;
    case CellType::Text: return !Trim(sheet.RawText(row, col)).empty();
    default: return true;
  }
}

// Stops at the first cell that shows something. A number counts here even when it is coloured or
// marked missing, so a column that passes may still give no usable records; ScanRows settles that.
bool ColumnShowsText(const Sheet& sheet, int col, int rows) {
  for (int r = 1; r <= rows; ++r)
    if (ShowsText(sheet, r, col)) return true;
  return false;
}

// A number cell with black text that carries no missing mark, inside the filter bounds
// when the column has a filter.
bool Usable(const Sheet& sheet, int row, int col, bool filtered, double lo, double hi,
            double& value) {
  // Column 0 stands for an unassigned field and is refused before the sheet is asked. The filter
  // bounds are inclusive. On a filter rejection value has already been overwritten, so callers may
  // use it only after a true result.
  if (col < 1 || sheet.Type(row, col) != CellType::Number) return false;
  if (sheet.Color(row, col) != kBlack || sheet.Missing(row, col)) return false;
  value = sheet.Value(row, col);
  if (filtered && !(value >= lo && value <= hi)) return false;
  return true;
}

// Column 0 is the row header. With no ID column, row 12 with a blank header gets "12"; a blank
// cell in an assigned ID column stays an empty ID.
std::string SampleIdText(const Sheet& sheet, int row, int idCol) {
  std::string id = Trim(sheet.Text(row, idCol));
  if (idCol == 0 && id.empty()) id = std::to_string(row);  // the row header shows its number
  return id;
}

// Only ever counts up, so a caller learns whether one build sent the user to the worksheet by
// comparing UsersSentToWorksheet() before and after it.
std::uint64_t g_sentToWorksheet = 0;

// The user's answer to a question of the build stops it for the data worksheet (the covariate
// caution's Cancel, the sample IDs kept): the worksheet is shown in front, and has the user.
void SendUserToWorksheet() {
  ++g_sentToWorksheet;
  CallHook(Hooks().showDataWorksheet);
}

void Alert(const std::string& text, const char* title) {
  MsgBox(text, title, MsgButtons::OK, MsgIcon::Warning);
}

// Shows a message with OK and Cancel; OK shows the worksheet.
void AlertShowOnOk(const std::string& text) {
  if (MsgBox(text, titles::DataAlert, MsgButtons::OKCancel, MsgIcon::Warning) == MsgAnswer::OK)
    CallHook(Hooks().showDataWorksheet);
}

// Empties an array and gives back the memory it held.
template <typename T>
void Release(std::vector<T>& v) {
  // clear() would empty the vector but keep its capacity; replacing the vector lets the old buffer
  // go.
  v = std::vector<T>();
}

// Used twice: before a scan, so that nothing of an earlier covariate build remains, and after a
// stopped build, whose matrices may be half made.
void EraseCovariateArrays(AnalysisState& s) {
  Release(s.dataXZ2);
  Release(s.dataYZ2);
  Release(s.coLocated.values);
  Release(s.coLocatedTransformed.values);
  Release(s.coLocatedRows.values);
  Release(s.coLocatedSampleIds.values);
  Release(s.dataSortIndexZ2);
}

// Returns zero-based record positions in ascending order of value. The stable sort keeps equal
// values in record order: 5, 2, 5 gives 1, 0, 2.
std::vector<long> SortIndex(const double* v, long n) {
  std::vector<long> idx(n);
  std::iota(idx.begin(), idx.end(), 0L);
  std::stable_sort(idx.begin(), idx.end(), [v](long a, long b) { return v[a] < v[b]; });
  return idx;
}

// An array holding its records and no room beyond them (a vector that grew keeps the room
// its last growth made).
template <typename T>
void FitToRecords(std::vector<T>& v, std::size_t count) {
  // Cuts records beyond count but never lengthens a shorter array. Since resize leaves the
  // capacity alone, the records are then moved to a vector reserved at their exact number.
  if (v.size() > count) v.resize(count);
  if (v.capacity() == v.size()) return;
  std::vector<T> fitted;
  fitted.reserve(v.size());
  std::move(v.begin(), v.end(), std::back_inserter(fitted));
  v = std::move(fitted);
}

// A co-located matrix from its two rows of records (each as long as the other).
template <typename T>
void SetRows(RowMatrix2<T>& mtx, std::vector<T>& row1, std::vector<T>& row2) {
  // The matrix is stored row after row: Z of 1, 2 and Z2 of 7, 8 become 1, 2, 7, 8. The source
  // rows are emptied at the end, so the records are not held twice.
  std::vector<T> values;
  values.reserve(row1.size() + row2.size());
  std::move(row1.begin(), row1.end(), std::back_inserter(values));
  std::move(row2.begin(), row2.end(), std::back_inserter(values));
  mtx.values = std::move(values);
  Release(row1);
  Release(row2);
}

// Keeps the first m columns of both rows; m must not exceed the columns present. Cutting the tail
// would not do, since row 2 starts right after row 1: going from 5 columns to 3 moves its start
// from position 5 to 3.
template <typename T>
void KeepColumns(RowMatrix2<T>& mtx, long m) {
  if (mtx.Columns() == m) return;
  RowMatrix2<T> out;
  out.Resize(static_cast<int>(m));
  for (int row : {1, 2}) std::move(mtx.Row(row), mtx.Row(row) + m, out.Row(row));
  mtx = std::move(out);
}

// End and Stop both make BuildDataArrays return false, but only Stop makes it drop the covariate
// assignment and arrays. CheckWorksheet also returns Built, there meaning that the checks passed
// and the build may go on.
enum class Outcome { Built, End, Stop };

// One build from start to end: Run checks the assignments and asks its questions, then ScanRows
// reads the records, measures bounds through MeasureBounds, computes the statistics and calls
// Finish. The counts are members because these steps share them. The object holds a reference to
// the sheet and a view of the title, so both must outlive Run.
class Build {
 public:
  Build(Sheet& sheet, std::string_view title) : sheet_(sheet), title_(title) {}

  Outcome Run();
  // Set once Progress().Begin has been called, so that BuildDataArrays calls End only for a
  // display that was opened.
  bool progressShown = false;

 private:
  // The co-located records as the scan reads them, row 1 (Z) and row 2 (Z2) of each matrix.
  struct CoLocatedRecords {
    // Each vector gets one entry per record with a usable Z2, so they all stay the same length.
    // Where such a record has no usable Z, the Z side holds the missing marker and an empty ID.
    std::vector<double> z, z2;
    std::vector<long> zRow, z2Row;
    std::vector<std::string> zId, z2Id;
  };

  Outcome CheckWorksheet();
  Outcome ScanRows();
  bool MeasureBounds();
  void Finish();
  // Asks for the filter state when the alert is made, because the user may have turned the filter
  // off during Run.
  std::string S() const { return s.wsFilterOn ? kFilterSentence : ""; }

  // Results go straight into the shared state, so a build that stops can leave arrays partly
  // filled; dataBuilt stays false in that case.
  AnalysisState& s = State();
  Sheet& sheet_;
  std::string_view title_;
  // R is the last data row, n the records with a usable Z, m the records with a usable Z2, and u
  // the rows dropped for lack of Z2 although their Z was usable. The last two stay 0 without a
  // covariate.
  long R = 0, n = 0, m = 0, u = 0;
  // Written by MeasureBounds and read by the duplicate loop in ScanRows. The Z2 flag is measured
  // only with a covariate and otherwise stays false.
  bool duplicatesZ_ = false, duplicatesZ2_ = false;
};

Outcome Build::CheckWorksheet() {
  R = sheet_.LastDataRow();
  // A row yields at most one record, so fewer than 4 rows could not pass the check for 4 records
  // at the end of the scan.
  if (R < 4) {
    AlertShowOnOk(R == 0 ? " Warning: Cannot build data arrays -- no records with numeric "
                           "values are available."
                         : " Warning: Cannot build data arrays -- fewer than 4 records with "
                           "numeric values are available.");
    return Outcome::End;
  }
  // The assignment is tested before the column's contents, because column 0 is the row header and
  // would be searched in place of X. Y gets no such check: leaving it unassigned means
  // one-dimensional data.
  if (s.wsXField == 0) {
    AlertShowOnOk(" Warning: Before data arrays can be built you must first assign a column for "
                  "X Coordinate values; click on the second header row of the worksheet make "
                  "assignments.");
    return Outcome::End;
  }
  if (!ColumnShowsText(sheet_, s.wsXField, R)) {
    Alert("The worksheet has no values in the X Coordinate column; please check to see that "
          "column assignments are correct. Click on the second header row of a column to assign "
          "the X Coordinate.",
          titles::DataAlert);
    CallHook(Hooks().showDataWorksheet);
    return Outcome::End;
  }
  if (s.wsZField == 0) {
    AlertShowOnOk(" Warning: Before data arrays can be built you must first assign a column for "
                  "the Z values; click on the second header row of a column to assign a "
                  "Z-variate.");
    return Outcome::End;
  }
  if (!ColumnShowsText(sheet_, s.wsZField, R)) {
    Alert("The Worksheet has no values in the Z Variate column; please check to see that column "
          "assignments are correct. Click on the second header row of a column to assign the Z "
          "Variate.",
          titles::DataAlert);
    CallHook(Hooks().showDataWorksheet);
    return Outcome::End;
  }
  return Outcome::Built;
}

Outcome Build::Run() {
  auto& h = Hooks();
  // Checked before anything is released, so a refusal here leaves the arrays of an earlier build
  // in memory, though BuildDataArrays has already cleared dataBuilt.
  if (auto o = CheckWorksheet(); o != Outcome::Built) return o;

  // Data title and its first line.
  s.wsDataTitle = Trim(title_);
  // A line ends at a carriage return or, in text from this platform's widgets, a line feed.
  s.wsDataTitleFirstLine = s.wsDataTitle.substr(0, s.wsDataTitle.find_first_of("\r\n"));

  // The arrays grow with the records read: a sheet's empty rows cost them nothing.
  Release(s.dataSampleId);
  Release(s.dataX);
  Release(s.dataY);
  Release(s.dataZ);
  Release(s.dataZTransformed);
  Release(s.dataRecordRow);
  Release(s.dataDrift);

  // An ID column that is also the X column needs no search, as CheckWorksheet has already found
  // text in it.
  if (s.wsSIDField != 0 && s.wsSIDField != s.wsXField &&
      !ColumnShowsText(sheet_, s.wsSIDField, static_cast<int>(R))) {
    const auto a = MsgBox(" Warning: All values in Sample ID column are missing; cannot build "
                          "data arrays. Remove Sample ID assignment?",
                          titles::DataAlert, MsgButtons::YesNo, MsgIcon::Warning);
    if (a != MsgAnswer::Yes) {
      SendUserToWorksheet();
      return Outcome::End;
    }
    // From here on the IDs come from the row header, or from the row number where that is blank.
    s.wsSIDField = 0;
    CallHook(h.labelAssignedDataColumns);
  }

  s.data2D = s.wsYField != 0;
  CallHook(h.adjustMapType, s.data2D);

  // The flag follows the column assignment afresh for each build; a stopped build clears it again
  // in BuildDataArrays.
  s.covariateAssigned = s.wsZ2Field != 0;
  EraseCovariateArrays(s);
  if (s.covariateAssigned) {
    s.krgRunType = 3;
  } else {
    if (s.krgRunType == 3) s.krgRunType = 0;
  }

  // Column names are read from row -998 of the sheet. An unassigned field reads that row in column
  // 0.
  auto name = [&](int col) { return Trim(sheet_.Text(-998, col)); };
  s.wsSIDName = name(s.wsSIDField);
  s.wsXName = name(s.wsXField);
  s.wsYName = name(s.wsYField);
  s.wsZName = name(s.wsZField);
  s.wsZ2Name = name(s.wsZ2Field);

  // The missing counts live in the shared state and ScanRows adds to them, so without this reset
  // they would carry over from the previous build.
  n = m = u = 0;
  s.statsZOriginal.missingCount = 0;
  s.statsZ2Original.missingCount = 0;

  // The X minimum alone tells whether filters were defined. After Yes the build goes on once the
  // dialog hook returns, and ScanRows then reads the bounds from the state; No goes on unfiltered,
  // and Cancel ends the build.
  if (s.wsFilterOn && s.wsFilterXMin == missingMarker) {
    const auto a = MsgBox("The data filter check box is checked but the filters have not yet "
                          "been defined. Do you want to stop the data build to define data "
                          "filters?",
                          titles::Alert, MsgButtons::YesNoCancel, MsgIcon::Warning);
    if (a == MsgAnswer::Yes) {
      CallHook(h.showFilterDialog);
    } else if (a == MsgAnswer::No) {
      s.wsFilterOn = false;
      CallHook(h.filterCheckBoxCleared);
    } else {
      return Outcome::End;
    }
  }

  auto& progress = Services::Progress();
  // Opened after the last question, so the earlier returns have no progress display to close.
  progress.Begin("", "Building data arrays....");
  progressShown = true;
  return ScanRows();
}

// Reads the sheet in one pass into growing arrays, then resolves duplicates, trims, transforms and
// summarises them. The order matters: the statistics, sort indexes and bounds must describe the
// records left after duplicates are resolved.
Outcome Build::ScanRows() {
  auto& progress = Services::Progress();
  const bool f = s.wsFilterOn;
  const bool cov = s.covariateAssigned;
  const int idCol = s.wsSIDField > 0 ? s.wsSIDField : 0;
  // Limits progress updates and cancel checks to roughly a thousand: 25000 rows give a step of 25,
  // and fewer than 2000 rows give a step of 1. The last row is reported whatever the step.
  const long stride = std::max(1L, R / 1000);
  CoLocatedRecords co;
  for (long i = 1; i <= R; ++i) {
    const int row = static_cast<int>(i);
    bool good = true, zUsable = false;
    double x = 0, y = 0, z = 0, z2 = 0, drift = 0;
    // A coloured or missing-marked sample ID rules out the whole row, while a blank ID does not.
    if (s.wsSIDField > 0 && ShowsText(sheet_, row, s.wsSIDField) &&
        (sheet_.Color(row, s.wsSIDField) != kBlack || sheet_.Missing(row, s.wsSIDField)))
      good = false;
    if (good && !Usable(sheet_, row, s.wsXField, f, s.wsFilterXMin, s.wsFilterXMax, x)) good = false;
    if (good && s.data2D && !Usable(sheet_, row, s.wsYField, f, s.wsFilterYMin, s.wsFilterYMax, y))
      good = false;
    // Drift has no filter bounds, so only its colour, type and missing mark can reject the row.
    if (good && s.wsDriftField > 0 && !Usable(sheet_, row, s.wsDriftField, false, 0, 0, drift))
      good = false;
    if (good) {
      // Kept apart from good because, with a covariate, a row without a usable Z is still wanted
      // for its Z2.
      zUsable = Usable(sheet_, row, s.wsZField, f, s.wsFilterZMin, s.wsFilterZMax, z);
      if (cov) {
        if (!Usable(sheet_, row, s.wsZ2Field, f, s.wsFilterZ2Min, s.wsFilterZ2Max, z2)) {
          good = false;
          if (zUsable) ++u;
        }
      } else if (!zUsable) {
        good = false;
      }
    }
    if (good) {
      const std::string id = SampleIdText(sheet_, row, idCol);
      // With a covariate, a row with Z and Z2 counts in n and m, a row with only Z2 counts in m
      // alone, and a row with only Z counts in neither but raises u.
      if (zUsable) {
        s.dataSampleId.push_back(id);
        s.dataX.push_back(x);
        s.dataY.push_back(s.data2D ? y : 0.0);
        s.dataZ.push_back(z);
        // The worksheet row, counted from 1, which ties the record back to its cell.
        s.dataRecordRow.push_back(i);
        s.dataDrift.push_back(s.wsDriftField > 0 ? drift : 0.0);
        ++n;
      }
      if (cov) {
        co.zId.push_back(zUsable ? id : std::string());
        co.z2Id.push_back(id);
        s.dataXZ2.push_back(x);
        s.dataYZ2.push_back(s.data2D ? y : 0.0);
        co.z.push_back(zUsable ? z : missingMarker);
        co.zRow.push_back(zUsable ? i : static_cast<long>(missingMarker));
        co.z2.push_back(z2);
        co.z2Row.push_back(i);
        ++m;
      }
    } else {
      // Rows rejected by the filter count as missing too. After the scan, n plus the Z missing
      // count equals R, and with a covariate m plus the Z2 missing count does as well.
      s.statsZOriginal.missingCount += 1;
      if (cov) s.statsZ2Original.missingCount += 1;
    }
    if (good && cov && !zUsable) s.statsZOriginal.missingCount += 1;
    if (i % stride == 0 || i == R) {
      progress.SetValue(static_cast<double>(i) / R);
      if (progress.CancelRequested() || s.cancelFlag) {
        // Both ways of cancelling end up in the same flag, so later code has one place to look.
        s.cancelFlag = true;
        return Outcome::Stop;
      }
    }
  }
  if (cov) {
    SetRows(s.coLocated, co.z, co.z2);
    SetRows(s.coLocatedRows, co.zRow, co.z2Row);
    SetRows(s.coLocatedSampleIds, co.zId, co.z2Id);
  }

  // Exactly 3 records pass this check; the check for 4 after the duplicate loop refuses them.
  if (n < 3) {
    Alert(std::string(n == 0 ? " Warning: Cannot build data arrays - some assigned columns had "
                               "no data."
                             : " Warning: Cannot build data arrays - some assigned columns had "
                               "too few (<3) data values.") +
              " Please check to see that column assignments are correct and that each assigned "
              "column contains at least 3 records with nonmissing values." +
              S(),
          titles::Alert);
    CallHook(Hooks().showDataWorksheet);
    return Outcome::Stop;
  }
  if (cov && m < 4) {
    Alert(std::string(m == 0 ? " Warning: Cannot build data arrays -- no records had readable "
                               "covariate values."
                             : " Warning: Cannot build data arrays -- fewer than 4 records had "
                               "readable covariate values.") +
              " Please check to see that the covariate column assignment is correct and that it "
              "has >3 records with nonmissing values." +
              S(),
          titles::Alert);
    CallHook(Hooks().showDataWorksheet);
    return Outcome::Stop;
  }
  // Every Z record is also a co-located record here, so n >= m can only mean that they are equal.
  // Ten rows with both values and three with only Z give n = 10, m = 10, u = 3, and the caution
  // appears.
  if (cov && n >= m && u > 0) {
    MsgAnswer a;
    // Help opens its topic and the caution is asked again.
    while ((a = MsgBox("Caution: There are fewer covariate (Z2) values than there are primary "
                       "(Z) values. Usually covariate values outnumber primary values. Please "
                       "ensure that column assignments are correct.  Press ok to continue data "
                       "build.",
                       titles::Alert, MsgButtons::OKCancelHelp, MsgIcon::Warning)) == MsgAnswer::Help)
      CallHook(Hooks().showHelp, 41);
    if (a != MsgAnswer::OK) {
      SendUserToWorksheet();
      return Outcome::Stop;
    }
  }

  auto& h = Hooks();
  // Runs before MeasureBounds, so the distances measured there are written after this
  // initialisation.
  CallHook(h.initializeSemivarianceParameters, std::string("LeaveTextBoxes"));
  if (cov) {
    CallHook(h.initializeCovariateSemivarianceParameters, std::string("LeaveTextBoxes"));
    CallHook(h.initializeCrossSemivarianceParameters, std::string("LeaveTextBoxes"));
  }

  progress.SetLabel("Calculating autocorrelation bounds....");
  progress.SetValue(0);
  // Resolving duplicates changes the records, so the distances are measured again after each
  // round. The loop ends only on a measurement that finds no duplicates, or when a step is
  // cancelled or refused.
  for (;;) {
    if (!MeasureBounds()) return Outcome::Stop;
    // The phase is entered on records that share X and Y exactly, the same test its group
    // search makes; a separation that only rounds to 0 must not send it looking for groups
    // it cannot find.
    if (cov && duplicatesZ2_) {
      if (!ResolveCovariateDuplicates(sheet_, n, m, R)) return Outcome::Stop;
    } else if (duplicatesZ_) {
      if (!ResolvePrimaryDuplicates(sheet_, n)) return Outcome::Stop;
    } else {
      break;
    }
    progress.SetLabel("Recalculating autocorrelation bounds....");
    progress.SetValue(0);
  }

  // Checked again because resolving duplicates can leave fewer records than the scan read.
  if (n < 4) {
    Alert(std::string(" Warning: Cannot build data arrays -- fewer than 4 records had readable "
                      "values in all assigned columns. Please check to see that column "
                      "assignments are correct and each contains >3 records with nonmissing "
                      "values in all assigned columns.") +
              S(),
          titles::Alert);
    CallHook(h.showDataWorksheet);
    return Outcome::Stop;
  }
  if (cov && m < 4) {
    Alert(std::string(" Warning: Cannot build data arrays -- fewer than 4 records had readable "
                      "covariate values. Please check to see that the covariate column "
                      "assignment is correct and that it has >3 records with nonmissing "
                      "values.") +
              S(),
          titles::Alert);
    CallHook(h.showDataWorksheet);
    return Outcome::Stop;
  }
  // Trimming: the arrays hold the records kept and nothing beyond them.
  const auto N = static_cast<std::size_t>(n), M = static_cast<std::size_t>(m);
  FitToRecords(s.dataRecordRow, N);
  FitToRecords(s.dataSampleId, N);
  FitToRecords(s.dataX, N);
  FitToRecords(s.dataY, N);
  FitToRecords(s.dataZ, N);
  FitToRecords(s.dataDrift, N);
  // Gives the transform an output as long as its input.
  s.dataZTransformed.assign(N, 0.0);
  s.statsZTransformed.missingCount = s.statsZOriginal.missingCount;
  if (cov) {
    FitToRecords(s.dataXZ2, M);
    FitToRecords(s.dataYZ2, M);
    s.coLocatedTransformed.Resize(static_cast<int>(m));
    // The matrices still have the columns of the scan, while m may have shrunk since; all three
    // must keep the same columns to describe the same records.
    KeepColumns(s.coLocated, m);
    KeepColumns(s.coLocatedRows, m);
    KeepColumns(s.coLocatedSampleIds, m);
    s.statsZ2Transformed.missingCount = s.statsZ2Original.missingCount;
  }

  // Statistics and transform of Z.
  DescriptiveStatistics(s.dataZ, s.statsZOriginal);
  // Needs the statistics just computed. Identical values have no variance to analyse, so the build
  // stops before transforming them.
  if (s.statsZOriginal.maximum == s.statsZOriginal.minimum) {
    Alert(" Warning: Cannot build data arrays -- all z values are identical.", titles::Alert);
    CallHook(h.showDataWorksheet);
    return Outcome::Stop;
  }
  bool failed = false;
  TransformDataArray(s.dataZ, s.dataZTransformed, failed);
  if (failed) return Outcome::Stop;
  DescriptiveStatistics(s.dataZTransformed, s.statsZTransformed);
  BackTransformStatistics(s.statsZTransformed);

  // Statistics and transform of Z2.
  if (cov) {
    DescribeValues(s.coLocated.Row(2), m, s.statsZ2Original);
    if (s.statsZ2Original.maximum == s.statsZ2Original.minimum) {
      Alert(" Warning: Cannot build data arrays -- all z2 (covariate) values are identical.",
            titles::Alert);
      CallHook(h.showDataWorksheet);
      return Outcome::Stop;
    }
    // The same settings serve the transform and the back-transform of the statistics, so the two
    // match.
    const auto t2 = TransformSettingsZ2(s);
    if (!TransformValues(t2, s.statsZ2Original, s.coLocated.Row(2), s.coLocatedTransformed.Row(2),
                         m, "logarithmic"))
      return Outcome::Stop;
    DescribeValues(s.coLocatedTransformed.Row(2), m, s.statsZ2Transformed);
    BackTransformWith(t2, s.statsZ2Original, s.statsZ2Transformed);
  }

  // Sort indexes and bounds.
  s.dataSortIndex = SortIndex(s.dataZ.data(), n);
  {
    // The checks above guarantee at least 4 records, so the iterators can be dereferenced.
    // One-dimensional data has 0 for each Y, which gives Y bounds of 0 and 0.
    const auto [x0, x1] = std::minmax_element(s.dataX.begin(), s.dataX.end());
    const auto [y0, y1] = std::minmax_element(s.dataY.begin(), s.dataY.end());
    s.dataBounds = {*x0, *x1, *y0, *y1};
  }
  if (cov) {
    s.dataSortIndexZ2 = SortIndex(s.coLocated.Row(2), m);
    const auto [x0, x1] = std::minmax_element(s.dataXZ2.begin(), s.dataXZ2.end());
    const auto [y0, y1] = std::minmax_element(s.dataYZ2.begin(), s.dataYZ2.end());
    s.dataBoundsZ2 = {*x0, *x1, *y0, *y1};
  }

  // The last look at Esc and Cancel: what follows puts the arrays to use and cannot be undone.
  if (LastCancelCheck("Completing data arrays; this step cannot be cancelled....")) {
    s.cancelFlag = true;
    return Outcome::Stop;
  }
  Finish();
  return Outcome::Built;
}

// The separation bounds of Z and, with a covariate, of Z2. False when cancelled.
bool Build::MeasureBounds() {
  auto& progress = Services::Progress();
  // Handed to SeparationBounds as its progress callback; returning false asks it to give up, which
  // comes back as cancelled.
  auto keepGoing = [&](double f) {
    progress.SetValue(f);
    if (progress.CancelRequested() || s.cancelFlag) {
      s.cancelFlag = true;
      return false;
    }
    return true;
  };
  auto measure = [&](const std::vector<double>& x, const std::vector<double>& y, long count,
                     LagSettings& lag, bool& duplicates) {
    const auto b = SeparationBounds(x.data(), y.data(), static_cast<std::size_t>(count), keepGoing);
    if (b.cancelled) return false;
    duplicates = b.duplicates;
    // The search works on squared distances, so a squared minimum of 25 becomes 5. Records at the
    // same place force the minimum to 0.
    lag.minDistance = b.duplicates ? 0.0 : std::sqrt(b.minSquared);
    lag.maxDistance = std::sqrt(b.maxSquared);
    return true;
  };
  if (!measure(s.dataX, s.dataY, n, s.semLagSettingsZ, duplicatesZ_)) return false;
  if (s.covariateAssigned) {
    progress.SetLabel("Calculating covariate autocorrelation bounds....");
    progress.SetValue(0);
    if (!measure(s.dataXZ2, s.dataYZ2, m, s.semLagSettingsZ2, duplicatesZ2_)) return false;
  }
  return true;
}

// Statistics are in place: regression, lag defaults and the reset of what depends on data.
void Build::Finish() {
  auto& h = Hooks();
  const auto& p = s.preferences;
  const bool cov = s.covariateAssigned;
  // Comes first because the lag defaults below are rounded with fmtX, and p refers to the same
  // preferences that this call updates.
  UpdateAutoNumberFormats();
  s.dataBuilt = true;
  if (cov) {
    // The reserved part of the old regression is passed in again so that it survives the
    // assignment. Without any regressed records, covariateBuilt stays false and the covariate
    // tools stay disabled.
    s.regressionX = RegressRowOneOnRowTwo(s.coLocatedTransformed, s.regressionX.reserved);
    if (s.regressionX.n > 0) s.covariateBuilt = true;
  }

  // The active lag must be settled first, since the interval is derived from it and checked
  // against it.
  SetActiveLagDefault(s.semLagSettingsZ, p.fmtX);
  SetLagIntervalDefault(s.semLagSettingsZ, p.fmtX);
  CallHook(h.resetModelsAfterBuild, 1);

  CallHook(h.initializeMapParameters, std::string("PARTIAL"));
  CallHook(h.initializeKrigingParameters, std::string("PARTIAL"));
  s.krgRunType = 0;
  CallHook(h.refreshAutocorWindow);
  CallHook(h.refreshCrossAutocorWindow);
  CallHook(h.clearGraphRecords, 1, false);
  CallHook(h.buildSummaryStatistics, 0);

  if (cov) {
    SetActiveLagDefault(s.semLagSettingsZ2, p.fmtX2);
    // Non-uniform intervals are left as they are, along with their file name.
    if (s.semLagSettingsZ2.uniformIntervals) {
      s.semLagSettingsZ2.intervalFileName.clear();
      SetLagIntervalDefault(s.semLagSettingsZ2, p.fmtX2);
    }
    CallHook(h.resetModelsAfterBuild, 2);
    CallHook(h.refreshCovariateAutocorWindow);
    CallHook(h.clearGraphRecords, 2, false);
    CallHook(h.buildCovariateSummaryStatistics, 0);
    // The cross-variate lag settings take over the distances measured for Z; they have no
    // measurement of their own.
    s.semLagSettingsX.minDistance = s.semLagSettingsZ.minDistance;
    s.semLagSettingsX.maxDistance = s.semLagSettingsZ.maxDistance;
    SetActiveLagDefault(s.semLagSettingsX, p.fmtX);
    SetLagIntervalDefault(s.semLagSettingsX, p.fmtX);
    CallHook(h.resetModelsAfterBuild, 3);
    s.semLagSettingsX.intervalFileName = s.semLagSettingsZ.intervalFileName;
    // Called a second time because the cross-variate lag settings have changed since the first
    // call.
    CallHook(h.refreshCrossAutocorWindow);
  }
  // Reached only by a completed build, so after a stopped one the flag keeps its value.
  s.wsRebuildNeeded = false;
}

}  // namespace

// Changes only the formats whose automatic flag is on, and only for assigned columns. The decimals
// come from the worksheet column.
void UpdateAutoNumberFormats() {
  auto& s = State();
  auto& p = s.preferences;
  // Columns count from 1 while the array starts at 0; columns beyond 64 are treated as having no
  // decimals.
  auto decimals = [&s](int col) -> long {
    return col >= 1 && col <= 64 ? s.wsColumnDecimals[col - 1] : 0;
  };
  if (s.wsXField > 0 && p.fmtXAuto) p.fmtX = BuildNumberFormat(decimals(s.wsXField), 0);
  if (s.wsYField > 0 && p.fmtYAuto) p.fmtY = BuildNumberFormat(decimals(s.wsYField), 0);
  // Original formats from the column's decimals; transformed ones from the transform.
  auto setFormats = [](long d, int type, bool originalAuto, bool transformedAuto,
                       std::string& original, std::string& svarOriginal,
                       std::string& transformed, std::string& svarTransformed) {
    // Semivariances get two more decimals than the values: a column with 1 decimal gets 3. This
    // comes before the transformed formats, which are built from these.
    if (originalAuto) {
      original = BuildNumberFormat(d, 0);
      svarOriginal = BuildNumberFormat(d + 2, 0);
    }
    if (!transformedAuto) return;
    switch (type) {
      // Copies the original formats even when the user has set them by hand.
      case kTransformNone:
        transformed = original;
        svarTransformed = svarOriginal;
        break;
      case kTransformLog:
      case kTransformSqrt:
        transformed = AddFormatTwoDecimals(original);
        svarTransformed = AddFormatTwoDecimals(svarOriginal);
        break;
      // These decimals are fixed and do not depend on the column.
      case kTransformScale:
        transformed = BuildNumberFormat(3, 0);
        svarTransformed = BuildNumberFormat(5, 0);
        break;
      default: break;
    }
  };
  if (s.wsZField > 0)
    setFormats(decimals(s.wsZField), s.transformTypeZ, p.fmtZOriginalAuto, p.fmtZTransformedAuto,
               p.fmtZOriginal, p.fmtZSVarOriginal, p.fmtZTransformed, p.fmtZSVarTransformed);
  if (s.wsZ2Field > 0 && s.covariateAssigned)
    setFormats(decimals(s.wsZ2Field), s.transformTypeZ2, p.fmtZ2OriginalAuto,
               p.fmtZ2TransformedAuto, p.fmtZ2Original, p.fmtZ2SVarOriginal, p.fmtZ2Transformed,
               p.fmtZ2SVarTransformed);
  if (s.wsDriftField > 0 && p.fmtDriftAuto) p.fmtDrift = BuildNumberFormat(decimals(s.wsDriftField), 0);
}

// Rounds by writing the number out and reading it back, so the result is what the user would see.
// If the format shows 1234.567 as "1,234.57", the commas are removed and 1234.57 is returned. Text
// that cannot be read returns the value unchanged.
double RoundWithFormat(double value, const std::string& format) {
  std::string text = FormatNumber(value, format);
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  double out = value;
  const char* b = text.data();
  while (*b == ' ' || *b == '+') ++b;
  // from_chars accepts neither leading blanks nor a plus sign, hence the skipping above, and it
  // reads "." as the decimal point whatever the locale.
  const auto r = std::from_chars(b, text.data() + text.size(), out);
  return r.ec == std::errc() ? out : value;
}

// A lag already inside the measured distances is kept; only a missing or outlying one is replaced.
// With distances from 2 to 80 and 50 percent, the default is 40. MeasureBounds must have filled in
// the distances first.
void SetActiveLagDefault(LagSettings& lag, const std::string& format) {
  const auto& p = State().preferences;
  if (lag.activeLag == missingMarker || lag.activeLag < lag.minDistance ||
      lag.activeLag > lag.maxDistance)
    lag.activeLag = RoundWithFormat(
        DMAX(lag.minDistance, p.semActiveLagPercent / 100.0 * lag.maxDistance), format);
}

void SetLagIntervalDefault(LagSettings& lag, const std::string& format) {
  const auto& p = State().preferences;
  if (lag.lagInterval == missingMarker || lag.lagInterval < lag.minDistance ||
      lag.lagInterval > lag.activeLag) {
    // A count of zero or less is taken as 1, which avoids dividing by zero. An active lag of 40
    // over 10 intervals gives 4, but a minimum distance of 5 would raise that to 5.
    const double intervals = p.semNLagIntervals > 0 ? p.semNLagIntervals : 1;
    lag.lagInterval = RoundWithFormat(DMAX(lag.minDistance, lag.activeLag / intervals), format);
  }
}

std::uint64_t UsersSentToWorksheet() { return g_sentToWorksheet; }

// Wraps one Build in the steps needed on every outcome. The built flags are cleared first and set
// again only in Finish, so they are false after a refusal or a cancel. Returns true only for a
// completed build.
bool BuildDataArrays(Sheet& sheet, std::string_view dataTitle) {
  auto& s = State();
  auto& h = Hooks();
  SetBusy(true);
  s.dataBuilt = false;
  s.covariateBuilt = false;
  CallHook(h.enableExportActiveData, false);
  s.dupeAskAgainOff = false;

  Build build(sheet, dataTitle);
  const Outcome o = build.Run();
  // Clearing the assignment here also makes the covariate windows unload below. End skips this and
  // leaves the assignment as it stands.
  if (o == Outcome::Stop) {
    s.covariateAssigned = false;
    if (s.krgRunType == 3) s.krgRunType = 0;
    EraseCovariateArrays(s);
  }
  // End steps, on every exit.
  CallHook(h.enableExportActiveData, s.dataBuilt);
  CallHook(h.enableCovariateTools, s.covariateBuilt);
  CallHook(h.refreshWindowCaptions);
  if (!s.covariateAssigned) CallHook(h.unloadCovariateWindows);
  CallHook(h.setRebuildButton, o != Outcome::Built);
  // Without a drift column the scan stored a zero for each record to keep the arrays parallel;
  // they are no longer needed once the build is over.
  if (s.wsDriftField == 0) Release(s.dataDrift);
  SetStatusText("");
  if (build.progressShown) Services::Progress().End();
  SetBusy(false);
  return o == Outcome::Built;
}

}  // namespace zq
