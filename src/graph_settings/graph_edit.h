// The graph-editor protocol: how a graph window hands its graph records to the graph
// settings editor and takes them back. The window's records are copied into the editor's
// working records (graphCurrentDetails, graphCurrentStyle and, where the window has them,
// graphCurrentContours and further records such as the posting windows' levels), the editor
// runs, the records are copied back, the chart is redrawn from them when they changed, the
// project is marked modified, and the editor opens again while its Apply Now was pressed.
// Cancel drops only what changed since the editor last opened (what its boxes wrote at once,
// such as the contour count and the symbol of series 1): what an Apply Now applied stays, and
// so does what one of the editor's sub-dialogs confirmed with its own OK, which the chart
// then shows. Cancel leaves the project's modified flag as it was.
//
// The windows call EditGraph (graph_edit_qt.h); this part is the loop itself, free of the
// windowing platform.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/graph_records.h"

namespace zq {

struct ContourDetails;

// A record of a graph window that the editor works on through a working copy of its own.
struct WorkingRecordLink {
  std::function<void()> copyIn;    // the window's record into the working copy
  std::function<void()> copyBack;  // the working copy into the window's record
  // Remembers the working copy as it is now; the result puts it back.
  std::function<std::function<void()>()> keep;
};

// Links a window's record with its working copy (both must outlive the edit), for records
// the graph settings editor does not name itself:
//   records.more.push_back(LinkWorkingRecord(State().graphPosting2dZLevels,
//                                            State().graphCurrentLevels));
template <class Record>
WorkingRecordLink LinkWorkingRecord(Record& own, Record& working) {
  return {[&own, &working] { working = own; }, [&own, &working] { own = working; },
          [&working] {
            auto kept = std::make_shared<Record>(working);
            return std::function<void()>([&working, kept] { working = *kept; });
          }};
}

// The records one edit works on: the chart's details and style, and where the window has
// them its contour details and further records.
struct GraphEditRecords {
  GraphEditRecords(GraphDetails& d, ChartStyle& s, ContourDetails* c = nullptr) : details(&d), style(&s), contours(c) {}
  GraphDetails* details;
  ChartStyle* style;
  ContourDetails* contours;             // the map and the semivariance surface windows
  std::vector<WorkingRecordLink> more;  // further records (posting levels)
};

// How one opening of the editor ended.
enum class GraphEditEnd { Ok, ApplyNow, Cancel };

// The protocol's loop. `runEditor` fills, shows and closes the editor once (it reads and
// writes the working records and the flags graphChanged and graphApplyAgain); `redraw`
// draws the window's chart from its records with "NOINITIALIZE"; `afterPass` (optional)
// runs after each opening (the window makes itself the active child again). Returns how
// the edit ended: Ok after an OK (also after Apply Now), Cancel after a Cancel.
GraphEditEnd RunGraphEdit(const GraphEditRecords& records, const std::function<GraphEditEnd()>& runEditor,
                          const std::function<void()>& redraw, const std::function<void()>& afterPass = {});

// The sub-dialogs of the editor, installed by the modules that own them. Each runs modally
// over the working records and leaves cancelFlag set when the user cancelled it. While a
// hook is empty its button is present and disabled.
struct GraphEditorHooksSet {
  // The contour levels and colours dialog (frmMapContours): edits graphCurrentContours; the
  // Z range for its equal steps is zAxis.userMin / userMax of graphCurrentDetails.
  std::function<void()> defineContours;
  // The posting intervals dialog (frmPostingIntervals): edits graphCurrentLevels and the
  // class symbols and legend title of graphCurrentDetails.
  std::function<void()> definePostingSymbols;
};
GraphEditorHooksSet& GraphEditorHooks();

// The further records of the edit that is running (none outside one): the editor keeps and
// restores them around its sub-dialogs.
std::span<const WorkingRecordLink> RunningEditLinks();

// One of the editor's sub-dialogs was closed with its own OK: a later Cancel of the editor
// keeps what it wrote into the working records it edits (the contour levels dialog:
// graphCurrentContours; the posting intervals dialog: graphCurrentDetails; both: the further
// records of the edit), and the window's chart is drawn again after that Cancel. Nothing
// outside an edit.
enum class GraphSubDialog { ContourLevels, PostingSymbols };
void KeepSubDialogEdits(GraphSubDialog which);

}  // namespace zq
