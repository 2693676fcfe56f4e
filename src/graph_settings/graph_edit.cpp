// The graph-editor protocol's loop (see graph_edit.h).
#include "graph_settings/graph_edit.h"

#include <algorithm>

#include "core/analysis_state.h"

namespace zq {

namespace {

// The edit that is running: all its working-record links (details, style, the contours where
// the window has them, then the further records), how each working record stood when the
// editor last opened (what a Cancel puts back), and whether a sub-dialog's OK kept something
// since then.
struct RunningEditState {
  std::vector<WorkingRecordLink> links;
  int contours = -1;  // index of the contour link; -1 without one
  size_t firstMore = 0;  // the further records, which the sub-dialogs edit, start here
  std::vector<std::function<void()>> atOpening;
  bool subDialogKept = false;
};

RunningEditState& Running() {
  static RunningEditState state;
  return state;
}

// Installs the state of an edit for its run and puts back what was there before, however
// the edit ends.
class RunningEdit {
 public:
  explicit RunningEdit(RunningEditState state) : saved_(std::move(Running())) { Running() = std::move(state); }
  ~RunningEdit() { Running() = std::move(saved_); }
  RunningEdit(const RunningEdit&) = delete;
  RunningEdit& operator=(const RunningEdit&) = delete;

 private:
  RunningEditState saved_;
};

}  // namespace

std::span<const WorkingRecordLink> RunningEditLinks() {
  const RunningEditState& r = Running();
  return std::span<const WorkingRecordLink>(r.links).subspan(std::min(r.firstMore, r.links.size()));
}

void KeepSubDialogEdits(GraphSubDialog which) {
  RunningEditState& r = Running();
  if (r.links.empty() || r.atOpening.size() != r.links.size()) return;
  auto keep = [&r](size_t i) { r.atOpening[i] = r.links[i].keep(); };
  if (which == GraphSubDialog::PostingSymbols) keep(0);
  else if (r.contours >= 0) keep(static_cast<size_t>(r.contours));
  for (size_t i = r.firstMore; i < r.links.size(); ++i) keep(i);
  r.subDialogKept = true;
}

GraphEditorHooksSet& GraphEditorHooks() {
  static GraphEditorHooksSet hooks;
  return hooks;
}

GraphEditEnd RunGraphEdit(const GraphEditRecords& records, const std::function<GraphEditEnd()>& runEditor,
                          const std::function<void()>& redraw, const std::function<void()>& afterPass) {
  AnalysisState& s = State();
  if (!runEditor) return GraphEditEnd::Cancel;
  RunningEditState state;
  state.links.push_back(LinkWorkingRecord(*records.details, s.graphCurrentDetails));
  state.links.push_back(LinkWorkingRecord(*records.style, s.graphCurrentStyle));
  if (records.contours) {
    state.contours = static_cast<int>(state.links.size());
    state.links.push_back(LinkWorkingRecord(*records.contours, s.graphCurrentContours));
  }
  state.firstMore = state.links.size();
  state.links.insert(state.links.end(), records.more.begin(), records.more.end());
  RunningEdit running(std::move(state));
  RunningEditState& r = Running();

  s.cancelFlag = false;
  GraphEditEnd end = GraphEditEnd::Ok;
  do {
    // Every opening starts from the window's records, which hold what the last pass applied.
    r.atOpening.clear();
    for (const WorkingRecordLink& l : r.links) {
      l.copyIn();
      r.atOpening.push_back(l.keep());
    }
    r.subDialogKept = false;
    s.graphApplyAgain = false;
    end = runEditor();
    s.cancelFlag = false;
    if (afterPass) afterPass();
    if (end == GraphEditEnd::Cancel) {
      // What the boxes wrote at once goes; what a sub-dialog's OK kept stays, and the chart
      // shows it.
      for (const auto& restore : r.atOpening) restore();
      for (const WorkingRecordLink& l : r.links) l.copyBack();
      if (r.subDialogKept && redraw) redraw();
      s.graphChanged = false;
      s.graphApplyAgain = false;
      return GraphEditEnd::Cancel;
    }
    for (const WorkingRecordLink& l : r.links) l.copyBack();
    if (s.graphChanged && redraw) redraw();
    s.parametersChanged = true;
  } while (end == GraphEditEnd::ApplyNow);
  s.graphApplyAgain = false;
  return GraphEditEnd::Ok;
}

}  // namespace zq
