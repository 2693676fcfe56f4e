// The cross-validation values worksheet window (see frmXValidWS.h).
#include "interpolation_aids/frmXValidWS.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "interpolation_aids/aids_windows_qt.h"
#include "interpolation_aids/frmXValid.h"
#include "interpolation_aids/xvalid_list.h"
#include "platform/Worksheet.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

namespace {
// A QPointer turns null by itself once the window object is deleted, so Existing() cannot return a
// dangling pointer.
QPointer<frmXValidWS> g_list;
}  // namespace

frmXValidWS* frmXValidWS::Existing() { return g_list.data(); }

// The pointer is stored before LoadChild runs, so code that calls Existing() or Instance() during
// loading finds this window instead of building a second one.
frmXValidWS* frmXValidWS::Instance() {
  if (!g_list) {
    g_list = new frmXValidWS;
    if (frmTop* top = frmTop::Instance()) top->LoadChild(g_list);
  }
  return g_list.data();
}

// The global pointer is cleared first, so a following Instance() builds a new window even if the
// old object still awaits deletion. The listing is released here as well, not left to the
// destructor.
void frmXValidWS::Unload() {
  frmXValidWS* w = g_list.data();
  g_list = nullptr;
  if (w) w->LetGoOfListing();
  UnloadChildWindow(w);
}

frmXValidWS::frmXValidWS() : ChildWindow("frmXValidWS") {
  setExitBehaviour(ExitBehaviour::Unload);
  SetHelpContext(this, 202);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  resize(560, 400);
  const frmXValid* graph = frmXValid::Existing();
  setWindowTitle(graph ? graph->windowTitle() : QString("Cross Validation Values"));
  ss = new Worksheet(this);
  ss->setObjectName("ss");
  ss->setProperty("zqSheet", "readonly");
  SetupResultWorksheet(*ss);
  // The sheet lives in the state while the window is loaded, so that the project file keeps
  // it; a sheet a project restored before the window was loaded is the one shown.
  if (State().xvalidListingSheet) ss->ShareSheet(State().xvalidListingSheet);
  else State().xvalidListingSheet = ss->sharedSheet();
  ss->SetHeaderClickSorts(true);
  // The last callback only records that such a sort took place; eventFilter does the scrolling
  // when the mouse button is released.
  WireListingWorksheet(this, ss, [this] { ResizeWorksheetWindow(this, *ss); }, [this] { sortedOnLastColumn_ = true; });
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  v->addWidget(ss);
  installEventFilter(this);
  // Without tracking, Qt sends mouse moves only while a button is held, and the status text would
  // not be cleared as the pointer passes over the window's own area.
  setMouseTracking(true);
}

frmXValidWS::~frmXValidWS() {
  // After Unload the pointer may already name a newer window, so it is cleared only when it still
  // names this one.
  if (g_list == this) g_list = nullptr;
}

void frmXValidWS::closeBoxPressed() {
  LetGoOfListing();
  ChildWindow::closeBoxPressed();
}

// Compares the sheets before resetting, so a listing that something else has put into the state
// survives this window's closing.
void frmXValidWS::LetGoOfListing() {
  // Now, not when the window object is deleted: that happens when the event loop next runs,
  // after a project read that follows may have put its own listing into the state.
  if (State().xvalidListingSheet == ss->sharedSheet()) State().xvalidListingSheet.reset();
}

// Without built data it returns at once and leaves the sheet's contents and the title as they
// were. Otherwise the sheet is filled first and the window sized last, after the column widths and
// row header are set.
void frmXValidWS::ListValues() {
  AnalysisState& s = State();
  if (!s.dataBuilt) return;
  s.cancelFlag = false;
  SetBusy(true);
  // The window may have been open since an earlier run, so the title set in the constructor is
  // brought up to date with the graph's.
  if (const frmXValid* graph = frmXValid::Existing()) setWindowTitle(graph->windowTitle());
  ListCrossValidationValues(ss->sheet(), s);
  ss->Refresh();
  ss->ApplyColumnWidths();
  SetRowHeaderWidth(*ss);
  ResizeWorksheetWindow(this, *ss);
  SetBusy(false);
}

bool frmXValidWS::pressPrint() {
  State().cancelFlag = false;
  // Only the title's first line goes into the header: "Site A\r\nLayer 2" prints as "Site A (Data
  // Values)". Without a line break find_first_of gives npos, and substr then keeps the whole
  // title.
  std::string first = State().wsDataTitle.substr(0, State().wsDataTitle.find_first_of("\r\n"));
  ss->printHeader = (first.empty() ? std::string("Zequira Cross Validation") : first) + " (Data Values)";
  PrintWorksheet(*ss, this);
  ShowWindow();
  return true;
}

void frmXValidWS::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  ResizeWorksheetWindow(this, *ss);
}

bool frmXValidWS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ss->viewport()) {
    if (event->type() == QEvent::MouseMove && !IsBusy())
      SetStatusText("Cross validation values; change column width in top row");
    // The flag is cleared on the first release after the sort, whether or not a scroll was needed,
    // so later clicks don't move the view.
    if (event->type() == QEvent::MouseButtonRelease && sortedOnLastColumn_) {
      if (!ss->IsColumnInView(1)) ss->ScrollCellToTop(1, 1);
      sortedOnLastColumn_ = false;
    }
  } else if (watched == this && event->type() == QEvent::MouseMove && !IsBusy()) {
    SetStatusText("");
  }
  return ChildWindow::eventFilter(watched, event);
}

void frmXValidWS::placeDefault() {
  // boundedTo takes the smaller value of each dimension separately: in an area of 700 by 900 the
  // window becomes 700 by 460.
  if (QMdiSubWindow* sub = subWindow()) sub->resize(QSize(760, 460).boundedTo(sub->mdiArea()->size()));
  ChildWindow::placeDefault();
}

}  // namespace zq
