// Choice of backend by file type, and the table list rules of the import window.
#include "tables/table_source.h"

#include <algorithm>
#include <cctype>

#include "tables/backends.h"

namespace zq {

namespace {
// Works byte by byte. The lambda takes unsigned char because std::tolower has undefined behaviour
// for negative values, which a plain char above 127 can be.
std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

// The file's name without folder and without its last extension.
std::string FileTitle(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A dot in first place doesn't count as an extension, so ".wk1" stays whole instead of giving an
  // empty title; "a.b.wk1" gives "a.b".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

// Lower-cased and without the dot: "C:\x\Data.WK1" gives "wk1". The folder is cut off first, so a
// dot in a folder name is not taken for the extension.
std::string Extension(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : Lower(name.substr(dot + 1));
}
}  // namespace

std::string TableFileTitle(std::string_view path) { return FileTitle(path); }

std::unique_ptr<TableSource> OpenTableSource(const std::string& path, std::string_view fileType,
                                             std::string& error, const ReadProgress& progress) {
  const std::string type = Lower(fileType);
  if (type == "excel") return OpenExcelSource(path, error, progress);
  if (type == "lotus") return OpenLotusSource(path, error, progress);
  if (type == "access") return OpenAccessSource(path, error, progress);
  if (type == "dbase" || type == "foxpro") return OpenDbfSource(path, error, progress);
  if (type == "paradox") return OpenParadoxSource(path, error, progress);
  if (type == "html") return OpenHtmlSource(path, error, progress);
  // Quotes the caller's own spelling, not the lower-cased copy.
  error = "unknown file type \"" + std::string(fileType) + "\"";
  return nullptr;
}

std::vector<TableEntry> TableListEntries(std::string_view fileType, const std::vector<std::string>& names,
                                         std::string_view fileName) {
  const std::string type = Lower(fileType);
  std::vector<TableEntry> entries;
  if (type == "excel") {
    for (const auto& n : names) {
      std::string_view s = n;
      // The quotes must go before the "$" test, since "'My Data$'" ends in a quote. Emptiness is
      // tested again after each cut because a lone "'" leaves nothing.
      if (!s.empty() && s.front() == '\'') s.remove_prefix(1);
      if (!s.empty() && s.back() == '\'') s.remove_suffix(1);
      if (s.empty() || s.back() != '$') continue;
      s.remove_suffix(1);
      // Shows "My Data" but keeps "'My Data$'" as the source name, because ReadTable looks tables
      // up by the name TableNames gave.
      entries.push_back({std::string(s), n});
    }
  } else if (type == "lotus") {
    const std::string ext = Extension(fileName);
    if (ext == "wks" || ext == "wk1") {
      // Only the first name is used; with no names the list stays empty.
      if (!names.empty()) entries.push_back({FileTitle(fileName), names.front()});
    } else {
      // "A:" is shown as "A"; names without the colon are skipped.
      for (const auto& n : names)
        if (!n.empty() && n.back() == ':') entries.push_back({n.substr(0, n.size() - 1), n});
    }
  } else {
    for (const auto& n : names) entries.push_back({n, n});
  }
  return entries;
}

}  // namespace zq
