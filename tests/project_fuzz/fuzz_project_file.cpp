// libFuzzer target of the project file reader. Besides crashes and hangs it catches memory
// use out of proportion to the input: every count and length read from a file must be
// checked against the bytes that hold its values before anything is sized for them. What
// the reader accepts is applied as the program applies it: every graph record goes onto a
// chart (titles, fonts, axes labelled in their number formats), the formats of the
// interpolation and map records format values, the names of files are shortened for the
// windows, and the whole state must be writable again. Built and run by
// scripts/fuzz_project.sh.
#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/chart2d.h"
#include "chart/record_chart.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "graph_settings/graph_background.h"
#include "project/parameter_file.h"

namespace {

bool tracking = false;
std::int64_t limit = 0;

void OnMalloc(const volatile void*, std::size_t size) {
  if (tracking && static_cast<std::int64_t>(size) > limit) std::abort();  // one allocation too large
}
void OnFree(const volatile void*) {}

int InstallHooks() {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return 0;
}

// A format the reader let through that the charts could not show.
void CheckFormat(const std::string& format) {
  if (zq::IsUsableNumberFormat(format)) return;
  std::fprintf(stderr, "fuzz check failed: the reader left the number format \"%s\"\n", format.c_str());
  std::abort();
}

void FormatValues(const std::string& format) {
  CheckFormat(format);
  for (double v : {0.0, -1234.5678, 6.02e23, 1e-9}) (void)zq::FormatLabelNumber(v, format);
}

// What the windows make of the state the reader left.
void Apply(zq::AnalysisState& s) {
  using namespace zq;
  for (GraphDetails* d : SavedGraphRecords(s)) {
    const ChartStyle style;
    chart::Chart2D c;
    chart::ApplyChartFrame(c, *d, style);
    chart::ApplySeriesStyles(c, *d, style, 3);
    chart::ApplyMarginAxis(c.xAxis, d->xAxis, style);
    chart::ApplyMarginAxis(c.yAxis, d->yAxis, style);
    chart::ApplyHeadroomAxis(c.yAxis, d->zAxis, style);
    FormatValues(d->zAxis.numberFormat);
    FormatValues(d->errorNumberFormat);
  }
  for (const InterpolationSettings* k : {&s.krgSettings, &s.mapGridInfo})
    for (const std::string* format : {&k->xFormat, &k->yFormat, &k->zFormat, &k->errorFormat}) FormatValues(*format);
  for (const std::string* file : {&s.wsBaseInputFile, &s.krgOutputFile, &s.mapInputFile, &s.mapPostingFile,
                                  &s.mapLevelFile, &s.krgPostingFile, &s.krgPolygonImportFile})
    (void)AbbreviatePath(*file, 48);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int installed = InstallHooks();
  (void)installed;
  // The state a read starts from: a fresh program's. Made before the tracking starts.
  static const zq::AnalysisState pristine;
  zq::AnalysisState state = pristine;
  zq::RestoredSheets sheets;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // No array or text may take more than a small multiple of the input, plus the sheets'
  // own allowance (a saved sheet's cells are arrays over all its rows).
  limit = 64 * static_cast<std::int64_t>(size) + (64 << 20);
  tracking = true;
  const bool ok = zq::ReadParameterBytes(bytes, state, sheets);
  if (ok) Apply(state);
  tracking = false;
  // Whatever was accepted can be written again (the save walks the same conditions).
  if (ok) (void)zq::WriteParameterBytes(state, zq::StateWorksheetSheets(state, nullptr));
  return 0;
}
