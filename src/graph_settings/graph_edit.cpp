// The graph-editor protocol's loop (see graph_edit.h).
#include "graph_settings/graph_edit.h"

#include "core/analysis_state.h"

namespace zq {

namespace {

std::vector<WorkingRecordLink>& RunningLinks() {
  static std::vector<WorkingRecordLink> links;
  return links;
}

// The further records of the running edit, for the editor's sub-dialogs; cleared when the
// edit ends, however it ends.
class RunningEdit {
 public:
  explicit RunningEdit(const std::vector<WorkingRecordLink>& more) : saved_(std::move(RunningLinks())) {
    RunningLinks() = more;
  }
  ~RunningEdit() { RunningLinks() = std::move(saved_); }
  RunningEdit(const RunningEdit&) = delete;
  RunningEdit& operator=(const RunningEdit&) = delete;

 private:
  std::vector<WorkingRecordLink> saved_;
};

}  // namespace

const std::vector<WorkingRecordLink>& RunningEditLinks() { return RunningLinks(); }

GraphEditorHooksSet& GraphEditorHooks() {
  static GraphEditorHooksSet hooks;
  return hooks;
}

GraphEditEnd RunGraphEdit(const GraphEditRecords& records, const std::function<GraphEditEnd()>& runEditor,
                          const std::function<void()>& redraw, const std::function<void()>& afterPass) {
  AnalysisState& s = State();
  if (!runEditor) return GraphEditEnd::Cancel;
  std::vector<WorkingRecordLink> links;
  links.push_back(LinkWorkingRecord(*records.details, s.graphCurrentDetails));
  links.push_back(LinkWorkingRecord(*records.style, s.graphCurrentStyle));
  if (records.contours) links.push_back(LinkWorkingRecord(*records.contours, s.graphCurrentContours));
  links.insert(links.end(), records.more.begin(), records.more.end());
  RunningEdit running(records.more);

  s.cancelFlag = false;
  // The records as they were before the edit: Cancel puts them back, Apply Now included.
  std::vector<std::function<void()>> atStart;
  for (const WorkingRecordLink& l : links) {
    l.copyIn();
    atStart.push_back(l.keep());
  }
  const bool modifiedBefore = s.parametersChanged;
  bool redrawn = false;
  GraphEditEnd end = GraphEditEnd::Ok;
  do {
    // Every opening starts from the window's records, which hold what the last pass applied.
    for (const WorkingRecordLink& l : links) l.copyIn();
    s.graphApplyAgain = false;
    end = runEditor();
    s.cancelFlag = false;
    if (afterPass) afterPass();
    if (end == GraphEditEnd::Cancel) {
      for (const auto& restore : atStart) restore();
      for (const WorkingRecordLink& l : links) l.copyBack();
      // The chart showed what an Apply Now applied: it goes back too.
      if (redrawn && redraw) redraw();
      s.parametersChanged = modifiedBefore;
      s.graphChanged = false;
      s.graphApplyAgain = false;
      return GraphEditEnd::Cancel;
    }
    for (const WorkingRecordLink& l : links) l.copyBack();
    if (s.graphChanged && redraw) {
      redraw();
      redrawn = true;
    }
    s.parametersChanged = true;
  } while (end == GraphEditEnd::ApplyNow);
  s.graphApplyAgain = false;
  return GraphEditEnd::Ok;
}

}  // namespace zq
