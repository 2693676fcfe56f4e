// Text data files for import: header detection, field names, records and missing values.
#include "worksheet/text_import.h"

#include "core/text_utils.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/sheet_block.h"

namespace zq {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

struct Line {
  size_t offset;
  std::string_view text;
};

constexpr char kQuote = '"';
constexpr size_t kNone = std::string_view::npos;

// Where the record that begins at `pos` ends: at the line end after it, or at the text's end.
// A line end inside a quoted field (the rule of ReadField below) belongs to the field, so a
// record may span lines. When the text ends inside a quoted field, `openQuote` receives the
// position of the quote that opened it and the text's size is returned.
size_t RecordEnd(std::string_view text, size_t pos, std::string_view delimiter, size_t& openQuote) {
  const size_t n = text.size();
  size_t lineEnd = text.find('\n', pos);
  if (lineEnd == kNone) lineEnd = n;
  // Most lines hold no quote at all: they are records as they stand.
  if (delimiter == "\"" || text.substr(pos, lineEnd - pos).find(kQuote) == kNone) return lineEnd;
  const bool free = delimiter == " ";
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  auto delimiterAt = [&](size_t at) { return text.substr(at).starts_with(delimiter); };
  auto endsField = [&](size_t at) { return free ? blank(text[at]) : delimiterAt(at); };
  size_t i = pos;
  while (true) {
    // The field's first character other than blanks (blanks that are not its delimiter).
    while (i < n && blank(text[i]) && (free || !delimiterAt(i))) ++i;
    if (i < n && text[i] == kQuote) {
      size_t close = i + 1;
      while (true) {
        close = text.find(kQuote, close);
        if (close == kNone) {
          openQuote = i;
          return n;
        }
        if (close + 1 < n && text[close + 1] == kQuote) {
          close += 2;  // a doubled quote
          continue;
        }
        break;
      }
      i = close + 1;
    }
    while (i < n && text[i] != '\n' && !endsField(i)) ++i;
    if (i >= n || text[i] == '\n') return i;
    i += free ? 1 : delimiter.size();
  }
}

// The records of a text, split only as far as they are asked for: the header of a file of
// millions of records is found without splitting all of it. A record ends at a line end that
// is not inside a quoted field.
class LazyRecords {
 public:
  LazyRecords(std::string_view text, OneCharacter delimiter) : text_(text), delimiter_(delimiter) {}
  // Record i, or null past the last record (or from a record whose quote is never closed).
  const Line* At(size_t i) {
    while (records_.size() <= i && start_ < text_.size() && openQuote_ == kNone) {
      const size_t end = RecordEnd(text_, start_, delimiter_.Text(), openQuote_);
      if (openQuote_ != kNone) break;
      records_.push_back({start_, text_.substr(start_, end - start_)});
      start_ = end + 1;
    }
    return i < records_.size() ? &records_[i] : nullptr;
  }
  // Where the quote is that the text ends inside (found by the records asked for so far).
  size_t OpenQuote() const { return openQuote_; }
  // Where the first record not split yet begins (the one holding that quote).
  size_t Unsplit() const { return start_; }

 private:
  std::string_view text_;
  OneCharacter delimiter_;
  std::vector<Line> records_;
  size_t start_ = 0;
  size_t openQuote_ = kNone;
};

// The 1-based line of the text on which `position` lies.
size_t LineOf(std::string_view text, size_t position) {
  return static_cast<size_t>(std::count(text.begin(), text.begin() + std::min(position, text.size()), '\n')) + 1;
}

std::string JoinTabs(const std::vector<std::string>& parts) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) s.push_back('\t');
    s += parts[i];
  }
  return s;
}

std::vector<std::string> SplitTabs(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t t = s.find('\t', start);
    out.emplace_back(s.substr(start, t == std::string_view::npos ? std::string_view::npos : t - start));
    if (t == std::string_view::npos) break;
    start = t + 1;
  }
  return out;
}

// Where the field that begins at `start` ends: the next delimiter, or the next blank or tab
// when blanks delimit; the record's size when there is none. A delimiter is one character of
// one or more bytes: in valid UTF-8 its bytes are found only where the whole character is.
size_t FieldEnd(std::string_view record, size_t start, std::string_view delimiter) {
  if (delimiter.size() > 1) return std::min(record.find(delimiter, start), record.size());
  if (delimiter != " ") return std::min(record.find(delimiter[0], start), record.size());
  while (start < record.size() && record[start] != ' ' && record[start] != '\t') ++start;
  return start;
}

// The field that begins at `start`, and the position just after it (a delimiter or the
// record's end). A field whose first character other than blanks is a double quote, and whose
// quote is closed, is quoted: it loses the quotes and the blanks around them, a doubled quote
// inside stands for one, and delimiters inside belong to the field; text between the closing
// quote and the next delimiter is kept after the quoted part. A quote that is never closed
// quotes nothing: the field is taken as it stands. A field that changed (a doubled quote, text
// after the quotes) is written into `scratch`, which holds room for the whole record, so that
// the views of earlier fields stay valid.
std::string_view ReadField(std::string_view record, size_t start, std::string_view delimiter, std::string& scratch,
                           size_t& end) {
  size_t open = start;
  if (delimiter != " ")
    while (open < record.size() && (record[open] == ' ' || record[open] == '\t') &&
           !record.substr(open).starts_with(delimiter))
      ++open;
  if (open < record.size() && record[open] == kQuote && delimiter != "\"") {
    bool doubled = false;
    size_t close = open + 1;
    while ((close = record.find(kQuote, close)) != std::string_view::npos) {
      if (close + 1 < record.size() && record[close + 1] == kQuote) {
        doubled = true;
        close += 2;
        continue;
      }
      break;
    }
    if (close != std::string_view::npos) {
      end = FieldEnd(record, close + 1, delimiter);
      const std::string_view inside = record.substr(open + 1, close - open - 1);
      std::string_view after = record.substr(close + 1, end - close - 1);
      while (!after.empty() && (after.back() == ' ' || after.back() == '\t')) after.remove_suffix(1);
      if (!doubled && after.empty()) return inside;
      const size_t first = scratch.size();
      for (size_t i = 0; i < inside.size(); ++i) {
        scratch.push_back(inside[i]);
        if (inside[i] == kQuote) ++i;  // the second of a doubled quote
      }
      scratch.append(after);
      return std::string_view(scratch).substr(first);
    }
  }
  end = FieldEnd(record, start, delimiter);
  return record.substr(start, end - start);
}

// The fields of one record as views into it or into `scratch` (the rules of
// SplitImportRecord). `strict` makes a blank delimiter an ordinary one: every blank or tab
// ends a field, and a run of them gives empty fields.
void SplitRecordInto(std::string_view record, std::string_view delimiter, std::vector<std::string_view>& fields,
                     std::string& scratch, bool strict = false) {
  fields.clear();
  scratch.clear();
  scratch.reserve(record.size());
  size_t end = 0;
  if (delimiter == " " && !strict) {
    // Free format: any run of blanks and tabs separates two fields; a quoted field may hold them.
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (true) {
      while (i < record.size() && space(record[i])) ++i;
      if (i >= record.size()) break;
      fields.push_back(ReadField(record, i, delimiter, scratch, end));
      i = end;
    }
    return;
  }
  size_t start = 0;
  while (true) {
    fields.push_back(ReadField(record, start, delimiter, scratch, end));
    if (end >= record.size()) break;
    start = end + delimiter.size();
  }
}

std::vector<std::string> SplitStrings(std::string_view record, std::string_view delimiter, bool strict) {
  std::vector<std::string_view> views;
  std::string scratch;
  SplitRecordInto(record, delimiter, views, scratch, strict);
  return std::vector<std::string>(views.begin(), views.end());
}

// The names record as a tab-separated list, by FieldNameFormat 1 to 7. Names separated by a
// delimiter follow the quoting of the data records (R's write.csv quotes every name); names in
// double quotes (2) and in angle brackets (3) have rules of their own.
bool ConvertNamesRecord(std::string_view record, const ImportSettings& s, std::string& names) {
  names.assign(record);
  switch (s.FieldNameFormat) {
    // With a blank separator every blank ends a name here, so a run of blanks yields empty names.
    case 1: names = JoinTabs(SplitStrings(record, ImportDelimiter(s).Text(), true)); break;
    case 2: {
      std::vector<std::string> parts;
      size_t pos = 0;
      if (record.find('"') == std::string_view::npos) return false;
      while (true) {
        const size_t open = record.find('"', pos);
        if (open == std::string_view::npos) break;
        const size_t close = record.find('"', open + 1);
        if (close == std::string_view::npos) return false;
        parts.emplace_back(record.substr(open + 1, close - open - 1));
        pos = close + 1;
      }
      names = JoinTabs(parts);
      break;
    }
    case 3: {
      const size_t first = names.find('<');
      if (first != std::string::npos) names.erase(0, first + 1);
      for (char& c : names) {
        if (c == '<') c = '\t';
        else if (c == '>') c = ' ';
      }
      break;
    }
    case 4: names = JoinTabs(SplitStrings(record, ",", true)); break;
    case 5: names = JoinTabs(SplitStrings(record, "\t", true)); break;
    case 6: names = JoinTabs(SplitStrings(record, " ", false)); break;
    case 7: names = JoinTabs(SplitStrings(record, s.FieldNameSeparator.Text(), true)); break;
    default: break;
  }
  names = std::string(TrimSpaces(names));
  return true;
}

}  // namespace

std::string NormalizeImportText(std::string_view bytes) { return *NormalizeImportText(bytes, {}); }

std::optional<std::string> NormalizeImportText(std::string_view bytes, const std::function<bool(double)>& step) {
  // Pieces of a few megabytes: a file of millions of records is a second's work or more.
  constexpr size_t kPiece = 4u << 20;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // The passes over the bytes (checking, converting, ending lines) share the steps' count.
  const double total = 3.0 * static_cast<double>(std::max<size_t>(bytes.size(), 1));
  double done = 0;
  auto stop = [&](size_t more) {
    done += static_cast<double>(more);
    return step && step(std::min(done / total, 1.0));
  };
  // Checked a piece at a time, each piece ending before a byte that begins a character, so that
  // no character is cut between two pieces.
  bool utf8 = true;
  for (size_t at = 0; at < bytes.size() && utf8;) {
    size_t end = std::min(at + kPiece, bytes.size());
    while (end < bytes.size() && end > at && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    if (end == at) end = std::min(at + kPiece, bytes.size());
    utf8 = IsValidUtf8(bytes.substr(at, end - at));
    if (stop(end - at)) return std::nullopt;
    at = end;
  }
  // Valid UTF-8 is read where it lies (no copy of a large file beside the result).
  std::string converted;
  // Bytes that are not UTF-8 throughout are Latin-1 (the rule of a file that declares no code
  // page, CodePageToUtf8), converted a piece at a time.
  if (!utf8) {
    converted.reserve(bytes.size() + bytes.size() / 8);
    for (size_t at = 0; at < bytes.size(); at += kPiece) {
      const size_t n = std::min(kPiece, bytes.size() - at);
      converted += Latin1ToUtf8(bytes.substr(at, n));
      if (stop(n)) return std::nullopt;
    }
  }
  const std::string_view text = utf8 ? bytes : std::string_view(converted);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0, next = kPiece; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
    if (i + 1 >= next) {
      next += kPiece;
      if (stop(kPiece)) return std::nullopt;
    }
  }
  return out;
}

OneCharacter ImportDelimiter(const ImportSettings& s) {
  switch (s.RecordFormat) {
    case kRecordComma: return ',';
    case kRecordTab: return '\t';
    case kRecordBlank: return ' ';
    default: return s.CharacterSeparator == '\0' ? OneCharacter(' ') : s.CharacterSeparator;
  }
}

std::vector<std::string> SplitImportRecord(std::string_view record, std::string_view delimiter) {
  return SplitStrings(record, delimiter, false);
}

bool LooksNumeric(std::string_view record, const ImportSettings& s, char decimalSeparator) {
  if (TrimBlanks(record).empty()) return false;
  const OneCharacter d = ImportDelimiter(s);
  for (const auto& raw : SplitImportRecord(record, d.Text())) {
    // Tabs inside a record of another delimiter separate fields too.
    for (const auto& f : d == '\t' ? std::vector<std::string>{raw} : SplitTabs(raw)) {
      const std::string_view field = TrimBlanks(f);
      if (field.empty()) continue;
      if (ReadNumberText(field, decimalSeparator)) continue;
      if (s.MissingType == kMissingCharacter && field == s.CharacterMissing.Text()) continue;
      if (s.MissingType == kMissingPoint && field == ".") continue;
      return false;
    }
  }
  return true;
}

TextImportError ReadTextImportHeader(std::string_view text, const ImportSettings& s,
                                     char decimalSeparator, TextImportHeader& h) {
  h = TextImportHeader{};
  LazyRecords lines(text, ImportDelimiter(s));
  // A record the header needs lies beyond a quote that is never closed.
  auto missing = [&] {
    if (lines.OpenQuote() == kNone) return TextImportError::ReadError;
    h.openQuoteLine = LineOf(text, lines.OpenQuote());
    return TextImportError::OpenQuote;
  };
  std::vector<std::string_view> headerRecords;
  size_t next = 0;  // index of the first record after the header
  switch (s.HeaderFormat) {
    case kHeaderNone: break;
    case kHeaderFixed: {
      const int n = std::clamp(s.HeaderNumFixed, 0, 64);
      if (n > 0 && !lines.At(n - 1)) return missing();
      for (int i = 0; i < n; ++i) {
        headerRecords.push_back(lines.At(i)->text);
        h.descriptionLines.emplace_back(TrimBlanks(lines.At(i)->text));
      }
      next = n;
      break;
    }
    case kHeaderOnRecord2: {
      if (!lines.At(1)) return missing();
      const auto count = ReadNumberText(lines.At(1)->text, decimalSeparator);
      if (!count || *count < 0 || *count != std::floor(*count) || *count > 1e6)
        return TextImportError::ReadError;
      const size_t n = static_cast<size_t>(*count);
      if (!lines.At(2 + n - 1)) return missing();
      for (size_t i = 0; i < 2 + n; ++i) {
        headerRecords.push_back(lines.At(i)->text);
        h.descriptionLines.emplace_back(TrimBlanks(lines.At(i)->text));
      }
      h.fieldCount = static_cast<int>(n);
      next = 2 + n;
      break;
    }
    default: {
      bool started = false;
      next = std::string_view::npos;  // no data record
      for (size_t i = 0; const Line* line = lines.At(i); ++i) {
        const bool empty = TrimBlanks(line->text).empty();
        if (!empty && LooksNumeric(line->text, s, decimalSeparator)) {
          next = i;
          break;
        }
        // An empty line is neither a header nor a data record; the description keeps those
        // after the first header record, up to the data.
        if (empty) {
          if (started) h.descriptionLines.emplace_back();
          continue;
        }
        started = true;
        headerRecords.push_back(line->text);
        h.descriptionLines.emplace_back(TrimBlanks(line->text));
      }
      // No data record before a quote that is never closed: nothing is left to import.
      if (next == std::string_view::npos && lines.OpenQuote() != kNone) return missing();
      break;
    }
  }
  h.headerCount = static_cast<int>(headerRecords.size());
  const Line* first = next == std::string_view::npos ? nullptr : lines.At(next);
  const bool dataFound = first != nullptr;
  h.dataOffset = dataFound ? first->offset : text.size();
  // The data begin with a record whose quote is never closed: the reader tells it.
  if (!dataFound && next != std::string_view::npos && lines.OpenQuote() != kNone) h.dataOffset = lines.Unsplit();

  if (h.headerCount > 0 && s.FieldNameFormat > 0) {
    std::string names;
    if (s.FieldNameFormat == 8) {
      std::vector<std::string> parts;
      for (size_t i = 2; i < headerRecords.size(); ++i) {
        std::string name(headerRecords[i]);
        std::replace(name.begin(), name.end(), '\t', ' ');
        parts.emplace_back(TrimSpaces(name));
      }
      names = JoinTabs(parts);
    } else if (!ConvertNamesRecord(headerRecords.back(), s, names)) {
      return TextImportError::ReadError;
    }
    h.fieldNames = SplitTabs(names);
    h.fieldCount = static_cast<int>(h.fieldNames.size());
  }
  if (h.fieldCount == 0 && dataFound) {
    // Without names, the first data record tells the number of fields.
    size_t i = next;
    while (lines.At(i) && TrimBlanks(lines.At(i)->text).empty()) ++i;
    if (const Line* record = lines.At(i))
      h.fieldCount = static_cast<int>(SplitImportRecord(record->text, ImportDelimiter(s).Text()).size());
  }
  return TextImportError::None;
}

std::string NoRecordsMessage(const TextImportHeader& h, const ImportSettings& s, char decimalSeparator) {
  std::string m;
  if (h.headerCount < 1) {
    m = "Zequira detected no records in this file; please check the file format.";
    if (decimalSeparator == ',')
      m += " Also check that decimal points in the file are represented by commas rather "
           "than by periods (e.g. 3,14159).";
    return m;
  }
  m = "No data records were found in this file -- all records contained ";
  if (s.HeaderFormat == kHeaderVaries)
    m += "text fields. Try specifying a fixed number of header records rather "
         "than a variable number of records.";
  else
    m += "text fields.";
  if (decimalSeparator == ',')
    m += " Check that decimal points in the file are represented by commas rather "
         "than by periods (e.g. 3,14159).";
  return m;
}

std::string OpenQuoteMessage(size_t line) {
  return "The double quote that opens a field on line " + std::to_string(line) +
         " of this file is never closed; that record and the rest of the file will be ignored.";
}

TextImportRecordReader::TextImportRecordReader(std::string_view text, const TextImportHeader& h,
                                               const ImportSettings& s, const std::function<bool(double)>& step)
    : data_(text.substr(std::min(h.dataOffset, text.size()))),
      delimiter_(ImportDelimiter(s)),
      missingType_(s.MissingType),
      missingCharacter_(s.CharacterMissing) {
  // The records end with the last line holding more than blanks and tabs.
  size_t end = data_.size();
  while (end > 0 && (data_[end - 1] == ' ' || data_[end - 1] == '\t' || data_[end - 1] == '\n')) --end;
  if (end == 0) return;
  const size_t lineEnd = data_.find('\n', end);
  data_ = data_.substr(0, lineEnd == std::string_view::npos ? data_.size() : lineEnd);
  // Counted record by record: a quoted field may hold line ends. The records before a quote
  // that is never closed are read; the one holding it and the rest are not.
  for (size_t pos = 0;;) {
    size_t openQuote = kNone;
    const size_t recordEnd = RecordEnd(data_, pos, delimiter_.Text(), openQuote);
    if (openQuote != kNone) {
      openQuoteLine_ = LineOf(text, static_cast<size_t>(data_.data() - text.data()) + openQuote);
      break;
    }
    ++count_;
    if (step && count_ % 65536 == 0 &&
        step(static_cast<double>(recordEnd) / static_cast<double>(std::max<size_t>(data_.size(), 1)))) {
      stopped_ = true;
      count_ = 0;
      data_ = {};
      return;
    }
    if (recordEnd >= data_.size()) break;
    pos = recordEnd + 1;
  }
}

bool TextImportRecordReader::Next(std::vector<std::string_view>& fields) {
  if (done_ >= count_) return false;
  size_t openQuote = kNone;
  const size_t end = RecordEnd(data_, pos_, delimiter_.Text(), openQuote);
  SplitRecordInto(data_.substr(pos_, end - pos_), delimiter_.Text(), fields, scratch_);
  pos_ = end + 1;
  ++done_;
  static constexpr char kPlaceholder[1] = {kMissingPlaceholder};
  const std::string_view placeholder(kPlaceholder, 1);
  if (missingType_ == kMissingPoint) {
    for (size_t k = 1; k + 1 < fields.size(); ++k)
      if (fields[k] == ".") fields[k] = placeholder;
  } else if (missingType_ == kMissingCharacter) {
    for (auto& f : fields) {
      const auto t = TrimBlanks(f);
      if (t == missingCharacter_.Text()) f = placeholder;
    }
  }
  return true;
}

TextImportError ReadTextImportRecords(std::string_view text, const TextImportHeader& h,
                                      const ImportSettings& s, TextImportRecords& out,
                                      const std::function<bool(size_t, size_t)>& cancelled) {
  out = TextImportRecords{};
  TextImportRecordReader reader(text, h, s);
  out.openQuoteLine = reader.OpenQuoteLine();
  const size_t last = reader.Count();
  if (last == 0) return out.openQuoteLine ? TextImportError::OpenQuote : TextImportError::NoRecords;
  out.records.reserve(last);
  std::vector<std::string_view> fields;
  for (size_t i = 0; i < last; ++i) {
    if (cancelled && i % 1000 == 0 && cancelled(i, last)) return TextImportError::Cancelled;
    reader.Next(fields);
    out.fieldCount = std::max(out.fieldCount, static_cast<int>(fields.size()));
    out.records.emplace_back(fields.begin(), fields.end());
  }
  return TextImportError::None;
}

ImportCell ConvertImportField(std::string_view field, const ImportSettings& s, char decimalSeparator) {
  ImportCell cell;
  // A number too large for a double reads as an infinity, which the worksheet's limit below
  // keeps as the file wrote it.
  const auto number = ReadNumberText(field, decimalSeparator);
  switch (s.MissingType) {
    case kMissingNone:
      if (number) {
        cell.kind = ImportCell::Kind::Number;
        cell.value = *number;
      } else {
        cell.kind = field.empty() ? ImportCell::Kind::Empty : ImportCell::Kind::Text;
        cell.text.assign(field);
      }
      break;
    case kMissingNumeric:
      if (number) {
        if (*number == s.NumericMissing) {
          cell.kind = ImportCell::Kind::Empty;
        } else {
          cell.kind = ImportCell::Kind::Number;
          cell.value = *number;
        }
      } else {
        cell.kind = field.empty() ? ImportCell::Kind::Empty : ImportCell::Kind::Text;
        cell.text.assign(field);
      }
      break;
    default:
      if (number) {
        cell.kind = ImportCell::Kind::Number;
        cell.value = *number;
      } else if (field.size() == 1 && field[0] == kMissingPlaceholder) {
        cell.kind = ImportCell::Kind::Empty;
      } else {
        cell.text.assign(TrimSpaces(field));
        cell.kind = cell.text.empty() ? ImportCell::Kind::Empty : ImportCell::Kind::Text;
      }
      break;
  }
  // A number the worksheet cannot hold is kept as the file wrote it, never changed to fit.
  if (cell.kind == ImportCell::Kind::Number && BeyondNumberMax(cell.value)) {
    cell.kind = ImportCell::Kind::Text;
    cell.text.assign(TrimSpaces(field));
    cell.value = 0;
    cell.keptAsText = true;
  }
  return cell;
}

std::vector<std::string> GslibToWorksheetOrder(const std::vector<std::string>& values, int nx, int ny) {
  if (nx <= 0 || ny <= 0) return {};
  std::vector<std::string> rows(static_cast<size_t>(nx) * ny);
  for (int ix = 1; ix <= nx; ++ix)
    for (int iy = 1; iy <= ny; ++iy) {
      const size_t record = ix + static_cast<size_t>(iy - 1) * nx;  // 1-based
      const size_t row = static_cast<size_t>(ix - 1) * ny + iy;     // 1-based
      if (record <= values.size()) rows[row - 1] = values[record - 1];
    }
  return rows;
}

}  // namespace zq
