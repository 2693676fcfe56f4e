// Imported records into a worksheet, and the column-assignment checks of the import.
#include "worksheet/import_sheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/progress_last_look.h"
#include "core/services.h"
#include "core/sheet_block.h"

namespace zq {

// Moves records from a text file or a table into a sheet, cell by cell, and checks column
// assignments against the file's fields. ImportTextFileToSheet runs the text path: read the bytes,
// normalize them, parse the header, count the records, then place names and records. The placing
// functions ask ImportedRowsFit before touching the sheet and poll a cancel callback while they
// write, so a stop can leave a part-filled sheet. ImportStoppedAtFinish takes the last cancel and
// has to run after the rows are placed, raising State().cancelFlag on a stop.
int LastHeaderRow(const Sheet& sheet) {
  const int n = sheet.HeaderRowCount();
  if (n >= 3) return Sheet::kFirstHeaderRow + 2;
  if (n == 2) return Sheet::kFirstHeaderRow + 1;
  return Sheet::kFirstHeaderRow;
}

// Only one coordinate moves: with data down to row 40 and column 5, appending rows starts at {41,
// 1} and appending columns at {1, 6}. Other modes, cancel included, start at {1, 1}.
std::pair<int, int> ImportStart(const Sheet& dest, int appendMode) {
  if (appendMode == kAppendRows) return {dest.LastDataRow() + 1, 1};
  if (appendMode == kAppendColumns) return {1, dest.LastDataColumn() + 1};
  return {1, 1};
}

void PlaceFieldNames(Sheet& dest, const std::vector<std::string>& names, int firstColumn, int appendMode) {
  if (appendMode == kAppendRows || names.empty()) return;
  // Six names from column 5 would end at column 10, so on an 8-column sheet the warning shows once
  // and columns 5 to 8 are written.
  const int last = firstColumn + static_cast<int>(names.size()) - 1;
  if (last > dest.ColumnCount())
    MsgBox("The file being imported has more fields than the destination spreadsheet has available; "
           "excess fields will be ignored.",
           titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
  const int row = LastHeaderRow(dest);
  for (size_t i = 0; i < names.size(); ++i) {
    const int col = firstColumn + static_cast<int>(i);
    if (col > dest.ColumnCount()) break;
    dest.SetText(row, col, names[i]);
  }
}

namespace {
// A cell keeps decimals of its own only where they differ from its column's.
void PutImportCell(Sheet& dest, int row, int col, const ImportCell& cell, const std::array<int, 64>& columnDecimals) {
  switch (cell.kind) {
    case ImportCell::Kind::Number: {
      dest.SetNumber(row, col, cell.value);
      // The array is 0-based and covers 64 columns: column 1 reads entry 0, and column 65 onwards
      // falls back to 2 decimals. Columns must start at 1, since 0 would index before the array.
      const int decimals = col <= 64 ? columnDecimals[col - 1] : 2;
      if (decimals != dest.ColumnDecimals(col)) dest.SetCellDecimals(row, col, decimals);
      break;
    }
    case ImportCell::Kind::Text: dest.SetText(row, col, cell.text); break;
    case ImportCell::Kind::Empty: dest.ClearCell(row, col); break;
  }
}
}  // namespace

bool ImportedRowsFit(int firstRow, std::size_t count) {
  // The last row filled is firstRow - 1 + count: 10 records from row 5 end at row 14. The sum is
  // taken in long long so that a huge count is not cut to an int before the check.
  return Sheet::RowsFit(static_cast<long long>(firstRow) - 1 + static_cast<long long>(count));
}

bool PlaceTextRecords(Sheet& dest, TextImportRecordReader& reader, int firstRow, int firstColumn,
                      const ImportSettings& settings, char decimalSeparator, const std::array<int, 64>& columnDecimals,
                      const std::function<bool(size_t, size_t)>& cancelled, int* keptAsText) {
  const size_t total = reader.Count();
  if (!ImportedRowsFit(firstRow, total)) return false;
  const int count = static_cast<int>(total);
  // Data starting in column 1 set the row count outright: 100 records from row 1 give 106 rows.
  // Records placed to the right must not cut off longer columns already there, so in that case the
  // count can only grow.
  if (firstColumn == 1)
    dest.SetRowCount(firstRow + count + 5);
  else
    dest.SetRowCount(std::max(dest.RowCount(), firstRow + count + 1));
  std::vector<std::string_view> fields;
  for (int r = 0; r < count; ++r) {
    if (cancelled && r % 1000 == 0 && cancelled(static_cast<size_t>(r), total)) return false;
    reader.Next(fields);
    const int row = firstRow + r;
    for (size_t f = 0; f < fields.size(); ++f) {
      const int col = firstColumn + static_cast<int>(f);
      if (col > dest.ColumnCount()) break;
      const ImportCell cell = ConvertImportField(fields[f], settings, decimalSeparator);
      if (keptAsText && cell.keptAsText) ++*keptAsText;
      PutImportCell(dest, row, col, cell, columnDecimals);
    }
  }
  return true;
}

bool PlaceTableRecords(Sheet& dest, const std::vector<std::vector<TableCell>>& rows, int firstRow, int firstColumn,
                       const ImportSettings& settings, char decimalSeparator,
                       const std::array<int, 64>& columnDecimals,
                       const std::function<bool(size_t, size_t)>& cancelled, int* keptAsText) {
  if (!ImportedRowsFit(firstRow, rows.size())) return false;
  const int count = static_cast<int>(rows.size());
  if (firstColumn == 1)
    dest.SetRowCount(firstRow + count + 5);
  else
    dest.SetRowCount(std::max(dest.RowCount(), firstRow + count + 1));
  for (int r = 0; r < count; ++r) {
    if (cancelled && r % 1000 == 0 && cancelled(static_cast<size_t>(r), rows.size())) return false;
    const int row = firstRow + r;
    for (size_t f = 0; f < rows[r].size(); ++f) {
      const int col = firstColumn + static_cast<int>(f);
      if (col > dest.ColumnCount()) break;
      const TableCell& in = rows[r][f];
      ImportCell cell;
      if (in.kind == TableCell::Kind::Number) {
        // The missing indicator is compared exactly, and only under the numeric missing type. It
        // wins over the size check below, so an indicator beyond the number limit empties the cell
        // instead of being kept as text.
        const bool missing = settings.MissingType == kMissingNumeric && in.number == settings.NumericMissing;
        cell.kind = missing ? ImportCell::Kind::Empty : ImportCell::Kind::Number;
        cell.value = in.number;
        if (!missing && BeyondNumberMax(in.number)) {
          cell.kind = ImportCell::Kind::Text;
          cell.text = Sheet::FormatStored(in.number);
          cell.keptAsText = true;
        }
      } else if (in.kind == TableCell::Kind::Text) {
        cell = ConvertImportField(in.text, settings, decimalSeparator);
      }
      if (keptAsText && cell.keptAsText) ++*keptAsText;
      PutImportCell(dest, row, col, cell, columnDecimals);
    }
  }
  return true;
}

std::string ColumnAssignmentSummary(const DataState& s) {
  const std::pair<const char*, int> roles[] = {{"ID:", s.wsSIDField}, {"X:", s.wsXField},   {"Y:", s.wsYField},
                                               {"Z:", s.wsZField},    {"Z2:", s.wsZ2Field}, {"Drift:", s.wsDriftField}};
  std::string text;
  // Each assigned role adds its tag and number with a trailing comma and space, and the last two
  // characters are cut at the end: ID 1 and X 2 build "ID:1, X:2, " and return "ID:1, X:2".
  // Columns of 0 or less are left out.
  for (const auto& [tag, col] : roles)
    if (col > 0) text += std::string(tag) + std::to_string(col) + ", ";
  if (text.empty()) return "None";
  text.resize(text.size() - 2);
  return text;
}

bool ValidateColumnAssignments(const DataState& s, int fieldCount) {
  // Later checks overwrite earlier ones, so the user sees one message at a time: with X unset and
  // Drift on column 9 of a 7-field file, only the Drift warning is shown.
  std::string message;
  if (s.wsXField == 0)
    message = "Warning: There is no column specified for X coordinate values. Please specify a column for X "
              "values by pressing Change).";
  if (s.wsZField == 0)
    message = "Warning: There is no column specified for Z values. Please specify a column for Z values by "
              "pressing Change).";
  if (fieldCount > 0) {
    const std::pair<const char*, int> roles[] = {
        {"X", s.wsXField}, {"Y", s.wsYField}, {"Z", s.wsZField}, {"Z2", s.wsZ2Field}, {"Drift", s.wsDriftField}};
    for (const auto& [name, col] : roles)
      if (col > fieldCount)
        message = std::string("Warning: ") + name +
                  " is assigned to a nonexistent column. Please specify a valid column by pressing Change.";
  }
  if (message.empty()) return true;
  MsgBox(message, titles::EntryError, MsgButtons::OK, MsgIcon::Warning);
  return false;
}

std::string AddingRecordsLabel(std::size_t count) {
  return "Adding " + FormatNumber(static_cast<double>(count), "0,0") +
         " records to worksheet; this step cannot be cancelled....";
}

bool ImportStoppedAtFinish(std::size_t count) {
  AnalysisState& s = State();
  // The flag is raised here but not cleared, so one already set before this call also stops the
  // import, even when the last look finds no request.
  if (LastCancelCheck(AddingRecordsLabel(count))) s.cancelFlag = true;
  return s.cancelFlag;
}

namespace {

// Files this large show the progress window from their first byte on.
constexpr std::uintmax_t kProgressFromBytes = 1u << 20;
constexpr std::size_t kReadChunk = 4u << 20;

enum class ReadResult { Read, Failed, Cancelled };

// The whole file, read in chunks; `step` (when given) hears the share read after each chunk
// and stops the read by returning true.
ReadResult ReadFileBytes(const std::string& path, std::string& bytes, const std::function<bool(double)>& step) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return ReadResult::Failed;
  const std::streamoff size = f.tellg();
  f.seekg(0);
  if (size < 0 || !f) return ReadResult::Failed;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    f.read(bytes.data() + got, static_cast<std::streamsize>(std::min(kReadChunk, bytes.size() - got)));
    const std::streamsize n = f.gcount();
    // A read that ends early is still accepted, with bytes cut to what arrived. Running into the
    // end of the file sets failbit and eofbit but not badbit, so only a real stream error is
    // reported as Failed.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (step && step(static_cast<double>(got) / static_cast<double>(bytes.size()))) return ReadResult::Cancelled;
  }
  if (f.bad()) return ReadResult::Failed;
  bytes.resize(got);
  return ReadResult::Read;
}

// "File error while reading import file": Retry reads the file again, Cancel gives up.
bool RetryRead() {
  return MsgBox("File error while reading import file", titles::FileAlert, MsgButtons::RetryCancel,
                MsgIcon::Warning) == MsgAnswer::Retry;
}

}  // namespace

bool ImportTextFileToSheet(const std::string& path, const ImportSettings& settingsIn, char decimalSeparator,
                           Sheet& staging, int appendMode, const std::array<int, 64>& columnDecimals,
                           TextImportOutcome& outcome) {
  outcome = TextImportOutcome{};
  ImportSettings settings = settingsIn;
  auto& progress = Services::Progress();
  bool progressShown = false;
  // Opens the window on first use and only relabels it afterwards; both ways the bar goes back to
  // zero. Its counterpart finish closes the window only if it is open, so it can be called
  // repeatedly, and hands its argument back for use in a return statement.
  auto show = [&](const std::string& label) {
    if (progressShown) {
      progress.SetLabel(label);
    } else {
      progress.Begin("", label);
      progressShown = true;
    }
    progress.SetValue(0);
  };
  auto finish = [&](bool ok) {
    if (progressShown) progress.End();
    progressShown = false;
    return ok;
  };
  // A large file shows its progress, and can be cancelled, from the first byte read.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  const bool large = !sizeError && size >= kProgressFromBytes;
  // The bar of the file's reading: its bytes read, then made text, then its records counted.
  auto stepOver = [&](double from, double to) {
    // Maps a step's own share of 0 to 1 onto its stretch of the bar: halfway through the 0.5 to
    // 0.8 step shows 0.65. The bounds are captured by value because the returned function outlives
    // this call.
    return std::function<bool(double)>([&progress, from, to](double share) {
      progress.SetValue(from + share * (to - from));
      return progress.CancelRequested();
    });
  };
  const std::function<bool(double)> none;
  std::string text;
  while (true) {
    std::string bytes;
    if (large) show("Reading file " + std::filesystem::path(path).filename().string() + "....");
    const ReadResult r = ReadFileBytes(path, bytes, large ? stepOver(0, 0.5) : none);
    if (r == ReadResult::Cancelled) return finish(false);
    if (r == ReadResult::Read) {
      std::optional<std::string> normalized = NormalizeImportText(bytes, large ? stepOver(0.5, 0.8) : none);
      if (!normalized) return finish(false);
      text = std::move(*normalized);
      std::string().swap(bytes);  // the file's bytes are not needed beside its text
      const TextImportError e = ReadTextImportHeader(text, settings, decimalSeparator, outcome.header);
      if (e == TextImportError::None) break;
      if (e == TextImportError::OpenQuote) {
        // Reading the file again finds the same quote.
        finish(false);
        MsgBox(OpenQuoteMessage(outcome.header.openQuoteLine), titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
        return false;
      }
    }
    // The progress window is closed before the question appears; on Retry a large file opens it
    // again through show.
    finish(false);
    if (!RetryRead()) return false;
  }
  if (large && progress.CancelRequested()) return finish(false);
  // GeoEAS files are blank separated unless their data hold a comma.
  const std::string_view data = std::string_view(text).substr(std::min(outcome.header.dataOffset, text.size()));
  if (settings.InputFormatType == 1 && data.find(',') == std::string_view::npos) {
    settings.RecordFormat = kRecordBlank;
    settings.CharacterSeparator = ' ';
  }
  bool counted = false;
  auto cancelled = [&](size_t done, size_t total) {
    // Small imports stay quiet: with up to 1000 records and no window open, nothing is shown or
    // polled. Otherwise the first call relabels the window and restarts the bar for the records.
    if (total <= 1000 && !progressShown) return false;
    if (!counted) {
      show("Reading " + FormatNumber(static_cast<double>(total), "0,0") + " records....");
      counted = true;
    }
    progress.SetValue(static_cast<double>(done) / static_cast<double>(total));
    return progress.CancelRequested();
  };
  // Each record goes straight into its cells as it is read.
  TextImportRecordReader reader(text, outcome.header, settings, large ? stepOver(0.8, 1) : none);
  if (reader.Stopped()) return finish(false);
  if (reader.OpenQuoteLine() > 0) {
    // Said before the records go in (the progress window, if any, comes back for them); the
    // records before the quote are imported.
    finish(true);
    MsgBox(OpenQuoteMessage(reader.OpenQuoteLine()), titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    if (reader.Count() == 0) return false;
  }
  if (reader.Count() == 0) {
    finish(false);
    MsgBox(NoRecordsMessage(outcome.header, settings, decimalSeparator), titles::FileAlert, MsgButtons::OK,
           MsgIcon::Warning);
    return false;
  }
  outcome.recordCount = static_cast<int>(reader.Count());
  outcome.description = outcome.header.descriptionLines;
  const auto [firstRow, firstColumn] = ImportStart(staging, appendMode);
  // Asked here although PlaceTextRecords asks again: a refusal there could not be told from a
  // cancel and would show no message, and the field names would already have been written.
  if (!ImportedRowsFit(firstRow, reader.Count())) {
    finish(false);
    ReportRowLimit(RowLimitCommand::Import);
    return false;
  }
  PlaceFieldNames(staging, outcome.header.fieldNames, firstColumn, appendMode);
  if (!PlaceTextRecords(staging, reader, firstRow, firstColumn, settings, decimalSeparator, columnDecimals, cancelled,
                        &outcome.keptAsText))
    return finish(false);
  // The bar full, the window still up: an Esc or Cancel given since the last step is taken here;
  // from then on the window offers none.
  if (progressShown) progress.SetValue(1.0);
  // The answer is negated because true means stop. The placed rows remain in staging even then, so
  // the caller has to discard it on false.
  return finish(!ImportStoppedAtFinish(reader.Count()));
}

}  // namespace zq
