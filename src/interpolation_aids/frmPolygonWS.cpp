// The polygon outline worksheet window (see frmPolygonWS.h).
#include "interpolation_aids/frmPolygonWS.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "interpolation_aids/aids_windows_qt.h"
#include "interpolation_aids/frmPolygonMap.h"
#include "interpolation_aids/polygon_worksheet.h"
#include "interpolation_aids/secondary_sheet.h"
#include "platform/Worksheet.h"
#include "platform/busy_input_qt.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

namespace {

QPointer<frmPolygonWS> g_window;

std::shared_ptr<Sheet>& PolygonSheet() { return State().polygonOutlineSheet; }

// The outline sheet in the state, a new one (empty) when there is none (a project's is kept).
std::function<std::shared_ptr<Sheet>&()> OutlineSheet() {
  if (!PolygonSheet()) PolygonSheet() = std::make_shared<Sheet>(NewPolygonSheet(SecondaryCellDecimals(State())));
  return []() -> std::shared_ptr<Sheet>& { return PolygonSheet(); };
}

const std::vector<AidsWorksheetWindow::ControlHint> kHints = {
    {"cmdCancel", "Discard changes and close window", " Close window without saving changes"},
    {"cmdClear", "Clear worksheet", " Clear table contents"},
    {"cmdExit", "Close window", " Close window"},
    {"cmdImport", "Import polygon coordinates from text file", " Import file of vertex locations"},
    {"cmdView", "View import file", " View map of vertices"},
};

}  // namespace

frmPolygonWS* frmPolygonWS::Existing() { return g_window.data(); }

frmPolygonWS* frmPolygonWS::Load() {
  if (!g_window) {
    g_window = new frmPolygonWS;
    if (frmTop* top = frmTop::Instance()) top->LoadChild(g_window);
  }
  return g_window.data();
}

frmPolygonWS* frmPolygonWS::Open() {
  frmPolygonWS* w = Load();
  w->ShowWindow();
  return w;
}

void frmPolygonWS::Unload() {
  frmPolygonWS* w = g_window.data();
  g_window = nullptr;
  PolygonSheet().reset();
  frmPolygonMap::Unload();
  UnloadChildWindow(w);
}

frmPolygonWS::frmPolygonWS()
    : AidsWorksheetWindow("frmPolygonWS", QSize(440, 460), OutlineSheet(),
                          "Polygon coordinates; change column width in top row", kHints) {
  setWindowTitle("Define Polygon Outlines");
  SetHelpContext(this, 162);
  fraControl->setObjectName("fraControls");
  cmdClear = AddButton("cmdClear", "C&lear");
  cmdImport = AddButton("cmdImport", "&Import");
  cmdView = AddButton("cmdView", "&Map");
  cmdCancel = AddButton("cmdCancel", "&Cancel");
  cmdExit = AddButton("cmdExit", "&OK");
  ControlColumn()->addStretch(1);
  connect(cmdClear, &QPushButton::clicked, this, &frmPolygonWS::cmdClear_Click);
  connect(cmdImport, &QPushButton::clicked, this, &frmPolygonWS::cmdImport_Click);
  connect(cmdView, &QPushButton::clicked, this, &frmPolygonWS::cmdView_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmPolygonWS::cmdCancel_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmPolygonWS::cmdExit_Click);
  connect(ss, &Worksheet::cellEdited, this, [this](int col, int row, bool changed) {
    const std::string refusal = CheckPolygonEntry(ss->sheet(), row, col, changed);
    ss->Refresh();
    if (!refusal.empty()) MsgBox(refusal, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    WidenToText(col);
  });
  ss->SetNumberSheet("the Polygon Outline worksheet", PolygonTextEntry);
  WatchControls();
  setTabOrder(ss, cmdClear);
  setTabOrder(cmdClear, cmdImport);
  setTabOrder(cmdImport, cmdView);
  setTabOrder(cmdView, cmdCancel);
  setTabOrder(cmdCancel, cmdExit);
  // Loading clears the sheet: the project is modified.
  State().parametersChanged = true;
  SetWindowCaption();
}

frmPolygonWS::~frmPolygonWS() {
  if (g_window == this) {
    g_window = nullptr;
    PolygonSheet().reset();
  }
}

void frmPolygonWS::SheetChanged() {
  State().parametersChanged = true;
  // After the entry check of a typed cell has run (it follows this notification).
  if (mapRedrawPending_) return;
  mapRedrawPending_ = true;
  RunWhenIdle(this, [this] {
    mapRedrawPending_ = false;
    RedrawOpenMap();
  });
}

// The rows are read in their order: a keyword row opens the outline its vertex rows follow,
// and the vertices join in row order. A sort would take the vertices from their keyword rows
// and from each other, so Sort (the tool, the Data menu) leaves this sheet as it is and says
// why, while it stays offered as on every other sheet.
void frmPolygonWS::sortSheet(Worksheet&) {
  MsgBox("The polygon outlines are read in the order of their rows; sorting would scramble them, so this "
         "worksheet is not sorted.",
         titles::Alert, MsgButtons::OK, MsgIcon::Information);
}

void frmPolygonWS::RedrawOpenMap() {
  if (frmPolygonMap::Existing()) frmPolygonMap::View();
}

void frmPolygonWS::cmdClear_Click() {
  State().cancelFlag = false;
  frmPolygonMap::Unload();
  ClearPolygonSheet(ss->sheet(), SecondaryCellDecimals(State()));
  ss->Refresh();
  ss->SetActiveCell(1, 1);
  ss->SetFirstVisible(1, 1);
  State().parametersChanged = true;
}

void frmPolygonWS::cmdImport_Click() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  FileDialogRequest r;
  r.filter = PolygonImportFilter();
  r.filterIndex = PolygonImportFilterIndex(s.krgPolygonImportFile);
  const auto chosen = Services::FileDialogs().OpenFile(r);
  if (!chosen) return;
  SetBusy(true);
  s.krgPolygonImportFile = QPTrim(chosen->fileName);
  if (ValidateFileName(s.krgPolygonImportFile, kValidateRead, "NULL", "NOSUPPRESS")) {
    const PolygonImportResult result =
        ImportPolygonFile(s.krgPolygonImportFile, ss->sheet(), SecondaryCellDecimals(s));
    if (result.outcome == PolygonImportOutcome::TooLong) {
      // Nothing was read into the sheet.
      SetBusy(false);
      MsgBox(result.message, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
      return;
    }
    ss->Refresh();
    SetRowHeaderWidth(*ss);
    for (int c = 1; c <= 2; ++c) ss->SetColumnWidthChars(c, std::max(3.0, ss->WidestTextChars(c)) + 2);
    ResizeWorksheetWindow(this, *ss);
    if (!result.message.empty()) MsgBox(result.message, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    RedrawOpenMap();
  }
  SetBusy(false);
  s.parametersChanged = true;
}

void frmPolygonWS::cmdView_Click() {
  State().cancelFlag = false;
  frmPolygonMap::View();
}

void frmPolygonWS::BeforeHide() { frmPolygonMap::Unload(); }

bool frmPolygonWS::pressPrint() {
  PrintSheet(PolygonPrintHeader(State().wsDataTitle));
  return true;
}

void frmPolygonWS::SetWindowCaption() { SetAnalysisWindowCaption(this, "Define Polygon Outlines", "Z"); }

}  // namespace zq
