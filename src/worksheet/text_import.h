// Reading a text data file for import: its header records and field names, its data
// records split into fields, missing-value marks, and the conversion of each field into a
// number, text or empty cell. Works on the file's bytes; the import window and the import
// into the worksheet drive it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace zq {

// ImportHeaderFormat: 0 none, 1 varies (detect), 2 fixed number, 3 number on record 2.
enum ImportHeaderFormat { kHeaderNone = 0, kHeaderVaries = 1, kHeaderFixed = 2, kHeaderOnRecord2 = 3 };
// ImportMissingType: 0 none, 1 numeric indicator, 2 decimal point, 3 character indicator.
enum ImportMissingType { kMissingNone = 0, kMissingNumeric = 1, kMissingPoint = 2, kMissingCharacter = 3 };
// ImportRecordFormat: 0 comma, 1 tab, 2 blank (free format), 3 the user's character.
enum ImportRecordFormat { kRecordComma = 0, kRecordTab = 1, kRecordBlank = 2, kRecordCharacter = 3 };

// Put in place of a missing-value field; a cell whose text is exactly this is emptied.
inline constexpr char kMissingPlaceholder = '\b';

// Text of a file as the import reads it: a UTF-8 byte-order mark dropped, text that is not
// valid UTF-8 taken as the single-byte code page (Latin-1) and converted, and every line end
// (CR LF, CR or LF) made one "\n".
std::string NormalizeImportText(std::string_view bytes);
// The same, a piece at a time: `step` hears the share done after each piece (a few megabytes)
// and stops the work by returning true (nullopt then).
std::optional<std::string> NormalizeImportText(std::string_view bytes, const std::function<bool(double)>& step);

// The delimiter in effect for the record format (a blank for free format).
OneCharacter ImportDelimiter(const ImportSettings& settings);

// Splits one record into fields: free format (blank delimiter) treats any run of blanks and tabs
// as one delimiter and ignores leading and trailing blanks; other delimiters give an empty
// field between two delimiters in a row and after a trailing one. Under every delimiter a field
// wholly in double quotes loses them (and the blanks around them): a doubled quote inside
// stands for one, and delimiters, blanks and tabs inside stay in the field; "" is an empty
// field, in free format too. A quote that is never closed quotes nothing.
std::vector<std::string> SplitImportRecord(std::string_view record, std::string_view delimiter);

// Numbers in a text file are read by the user's decimal separator, passed as
// `decimalSeparator` (ReadNumberText, core/number_format.h).
//
// Whether a record is a data record for header detection: every field is a number, or the
// missing-value indicator of the settings (a quoted field by what its quotes hold).
bool LooksNumeric(std::string_view record, const ImportSettings& settings, char decimalSeparator);

struct TextImportHeader {
  int headerCount = 0;
  int fieldCount = 0;
  // Offset into the normalised text where the first data record begins.
  size_t dataOffset = 0;
  // The header lines as the data worksheet's description keeps them (trimmed).
  std::vector<std::string> descriptionLines;
  std::vector<std::string> fieldNames;
  // With OpenQuote: the line of the file holding the quote that is never closed.
  size_t openQuoteLine = 0;
};

struct TextImportRecords {
  std::vector<std::vector<std::string>> records;  // fields per record, missing marks applied
  int fieldCount = 0;
  size_t openQuoteLine = 0;  // the reader's OpenQuoteLine
};

enum class TextImportError {
  None,
  ReadError,        // "File error while reading import file"
  NoRecords,        // the messages of an empty data part
  OpenQuote,        // a quote never closed before any record to import (OpenQuoteMessage)
  Cancelled,
};

// Finds the header records and field names of `text` (normalised). A record is a line, or
// more than one where a quoted field holds line ends (SplitImportRecord's quoting, under the
// delimiter of the data records); header records and names records alike.
// Returns ReadError for a header the settings say exists but the file lacks, a record 2 that
// is not a number (header format 3), or bad quoting of quoted names; OpenQuote (with
// `openQuoteLine`) when the file ends inside a quoted field before the header's last record
// or, when the header is detected, before the first data record.
TextImportError ReadTextImportHeader(std::string_view text, const ImportSettings& settings,
                                     char decimalSeparator, TextImportHeader& header);

// The text of the "no records" message for the header found.
std::string NoRecordsMessage(const TextImportHeader& header, const ImportSettings& settings,
                             char decimalSeparator);

// The warning of a file that ends inside a quoted field: the quote opened on `line` of the
// file, and what is not imported.
std::string OpenQuoteMessage(size_t line);

// The data records of `text` (normalised) one after the other, split into fields with the
// missing-value fields marked: MissingType 2 marks a lone "." between two other fields;
// MissingType 3 marks whole fields equal to the character indicator. A marked field reads as
// the one character kMissingPlaceholder; quoted fields are marked by what the quotes hold. The
// fields are views into `text` (or, for a quoted field with a doubled quote, into the reader),
// valid until the next record: a record goes straight into its cells, with no copy of the
// file's fields.
class TextImportRecordReader {
 public:
  // The records are counted first; `step`, when given, hears the share counted now and then and
  // stops the count by returning true (Stopped() then, and no records to read).
  TextImportRecordReader(std::string_view text, const TextImportHeader& header, const ImportSettings& settings,
                         const std::function<bool(double)>& step = {});
  // Number of data records: every record up to the last line that is not blank. A record is a
  // line, or more than one where a quoted field holds line ends. When the file ends inside a
  // quoted field, the records before the one holding its quote.
  size_t Count() const { return count_; }
  // The line of the file holding a quote that is never closed; 0 when every quote is closed.
  size_t OpenQuoteLine() const { return openQuoteLine_; }
  // The count was stopped by its `step`.
  bool Stopped() const { return stopped_; }
  // The next record's fields; false after the last record.
  bool Next(std::vector<std::string_view>& fields);

 private:
  std::string_view data_;
  size_t pos_ = 0, count_ = 0, done_ = 0, openQuoteLine_ = 0;
  bool stopped_ = false;
  OneCharacter delimiter_;
  std::string scratch_;  // the quoted fields of the record that needed a change
  int missingType_;
  OneCharacter missingCharacter_;
};

// Splits the data part into records and fields, with the missing-value fields marked as the
// reader marks them. `cancelled` is asked every 1,000 records. Returns OpenQuote when a quote
// that is never closed leaves no record to import; with records before it, None and
// `openQuoteLine` set.
TextImportError ReadTextImportRecords(std::string_view text, const TextImportHeader& header,
                                      const ImportSettings& settings, TextImportRecords& out,
                                      const std::function<bool(size_t done, size_t total)>& cancelled = {});

// What one imported field becomes in the worksheet.
// A number beyond the worksheet's limit (Sheet::kNumberMax) becomes text, with keptAsText set.
struct ImportCell {
  enum class Kind { Number, Text, Empty } kind = Kind::Empty;
  double value = 0;
  std::string text;
  bool keptAsText = false;
};
ImportCell ConvertImportField(std::string_view field, const ImportSettings& settings,
                              char decimalSeparator);

// Reorders the values of a GSLib grid file (X fastest: record ix + (iy - 1) nx) into the
// worksheet's order (Y fastest: row (ix - 1) ny + iy). Missing records give empty strings;
// records beyond nx * ny are dropped.
std::vector<std::string> GslibToWorksheetOrder(const std::vector<std::string>& values, int nx, int ny);

}  // namespace zq
