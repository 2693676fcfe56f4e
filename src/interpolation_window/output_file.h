// The output file of an interpolation run as the interpolation window edits it: the four
// output formats of the format list with their extensions, and the rules that keep the name
// and the format in step (a chosen format gives the name its extension, a typed or browsed
// extension chooses the format).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zq::krigwin {

struct OutputFormatEntry {
  const char* caption;    // entry of the format list
  int format;             // GridFileType
  const char* extension;  // the extension the format gives a name
  int filterIndex;        // 1-based filter of the Browse dialog
};
// The entries of the format list, in list order: native, Surfer, ArcInfo, GSLib.
const std::array<OutputFormatEntry, 4>& OutputFormatEntries();
// List index of a GridFileType; -1 for a code the list does not hold (4 among them).
int ListIndexOfFormat(int format);
// The format chosen by a name's extension (the last four characters, any letter case):
// ".krg", ".blk", ".pun", ".idw" native, ".grd" Surfer, ".asc" ArcInfo, ".out" GSLib.
std::optional<int> FormatOfName(std::string_view name);

// The name given the extension of the list entry: its own extension is dropped first.
std::string NameForListEntry(std::string_view name, int listIndex);
// The extension rule of a typed or browsed name: a name whose last four characters hold no
// "." gets the extension of `format`; a recognised extension selects its format; any other
// extension (".txt") keeps the name and the format.
void ApplyExtensionRule(std::string& name, int& format);

// The filter of the Browse dialog and its filter index for a format.
std::string BrowseFilter();
int FilterIndexOfFormat(int format);

// krgOutputFile shown in the interpolation window's name box (at most 48 characters).
std::string AbbreviatedOutputFile();

// Changes of State() by the window's output controls; each returns whether the run state
// changed (the window then refills and the project counts as modified).
// A format chosen in the list: krgOutputFile takes its extension, outputFormat its code.
bool SelectOutputFormat(int listIndex);
// The name box left with `text`: an empty text changes nothing; otherwise the trimmed name,
// completed by the current folder, under the extension rule. A name that differs only in
// the letter case of its characters counts as unchanged.
bool EnterOutputFileName(std::string_view text);
// A name chosen in the Browse dialog, under the extension rule.
bool BrowsedOutputFileName(std::string_view chosen);

}  // namespace zq::krigwin
