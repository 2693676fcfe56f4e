// Registration of the posting windows and their entry points.
#include "posting/posting_commands_qt.h"

#include <QApplication>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "graph_settings/graph_edit.h"
#include "posting/frmPostingIntervals.h"
#include "posting/frmPosting.h"
#include "posting/posting_hooks.h"
#include "shell/commands.h"

namespace zq {

namespace {

// Connects the posting windows to the rest of the program: commands show them, hooks clear their
// records and unload them, and the graph editor's symbol button opens the intervals dialog. A
// request names a variable, and the dimension of the current data chooses which of its two windows
// serves it. RegisterPostingCommands has to run before the commands and hooks take effect.
constexpr PostingChart kAll[4] = {PostingChart::Posting1dZ, PostingChart::Posting2dZ,
                                  PostingChart::Posting1dZ2, PostingChart::Posting2dZ2};

void UnloadPostingWindows(bool covariateOnly) {
  for (PostingChart w : kAll)
    if (!covariateOnly || IsCovariate(w)) frmPosting::Unload(w);
}

}  // namespace

std::optional<chart::Chart2D> DrawPostingPanel(AnalysisVariable v, std::string& mode) {
  const PostingChart which = PostingChartFor(v, State().data2D);
  frmPosting* w = frmPosting::Get(which);
  // Draw runs first because the panel is copied from the chart the window holds; when it fails,
  // there is no panel.
  if (!w->Draw(mode)) return std::nullopt;
  return PostingPanelCopy(w->graPosting->Chart(), RecordSetOf(which, State()).details);
}

void ShowPostingWindow(AnalysisVariable v) {
  const PostingChart which = PostingChartFor(v, State().data2D);
  frmPosting* w = frmPosting::Get(which);
  // Only an empty chart is drawn here; one that already has series is shown as it stands.
  if (w->graPosting->Chart().series.empty()) {
    std::string mode =
        RecordSetOf(IsCovariate(which) ? PostingChart::Posting2dZ2 : PostingChart::Posting2dZ, State())
                .details.initialized
            ? "NOINITIALIZE"
            : "INITIALIZE";
    w->Draw(mode);
  }
  w->ShowWindow();
}

void RegisterPostingCommands() {
  // The shell checks that the data (covariate) are built before it runs these.
  RegisterCommand("ID_QuantilesZ", [] { ShowPostingWindow(AnalysisVariable::Z); });
  RegisterCommand("ID_QuantilesZ2", [] { ShowPostingWindow(AnalysisVariable::Z2); });
  auto& h = Hooks();
  AppendHook(h.clearGraphRecords, ClearPostingGraphRecords);
  AppendHook(h.unloadStatisticsWindows, UnloadPostingWindows);
  AppendHook(h.unloadCovariateWindows, [] { UnloadPostingWindows(true); });
  // The Posting Symbols button of the graph settings editor.
  GraphEditorHooks().definePostingSymbols = [] { RunPostingIntervalsDialog(QApplication::activeModalWidget()); };
}

}  // namespace zq
