// Loading the posting overlay, with the question for another file when the expected one is
// missing or cannot be read.
#include "maps/map_posting.h"

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "interpolation/posting_file.h"

namespace zq {

// Reads the posting points that go with the current map input into the shared map state. When
// warnings are on, a failed read leads to a question and a file dialog, repeated until a file
// reads or the user declines.
std::string map_messages::PostingNotFound(const std::string& path) {
  return " Warning: Posting file " + path + " not found; do you want to specify a different file name?";
}

std::string map_messages::PostingFileError(const std::string& path) {
  return "File error while reading posting file " + path +
         "; cannot draw posting.\r\nDo you want to specify a different file name?";
}

void LoadPostingFile(bool warn) {
  AnalysisState& s = State();
  SetBusy(true);
  SetStatusText("Processing posting file....");
  // Zeroed before the read so that a failed or declined load ends with no points counted. A
  // missing file leaves the old coordinates in place, so the count, not the vectors, tells whether
  // there is an overlay.
  s.mapPostingCount = 0;
  // The name the run gave it (so what a run writes reads back).
  s.mapPostingFile = PostingFileName(QPTrim(s.mapInputFile));
  for (;;) {
    PostingPoints points;
    const PostingRead read = ReadPostingFile(s.mapPostingFile, points);
    if (read == PostingRead::Ok) {
      s.mapPostingX = std::move(points.x);
      s.mapPostingY = std::move(points.y);
      s.mapPostingCount = static_cast<long>(s.mapPostingX.size());
      break;
    }
    std::string question;
    if (read == PostingRead::Missing) {
      question = map_messages::PostingNotFound(s.mapPostingFile);
    } else {
      s.mapPostingX.clear();
      s.mapPostingY.clear();
      question = map_messages::PostingFileError(s.mapPostingFile);
    }
    // The quiet call made while a map input loads stops after one attempt, and the map loads
    // without its overlay.
    if (!warn) break;
    if (MsgBox(question, titles::Alert, MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes) break;
    FileDialogRequest request;
    request.filter = map_messages::kPostingFilter;
    request.filterIndex = 1;
    auto chosen = Services::FileDialogs().OpenFile(request);
    if (!chosen) break;
    s.mapPostingFile = chosen->fileName;
  }
  SetBusy(false);
  SetStatusText("");
}

}  // namespace zq
