// The variogram values worksheet window.
#include "variogram_window/frmAutocorWS.h"

#include <QEvent>
#include <algorithm>
#include <cstdlib>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/kind_window_table_qt.h"
#include "variogram_window/values_listing.h"

namespace zq {

namespace {

// Shows the values of one variable and statistic kind on five read-only sheets, one per tab. A
// static table holds the windows: Open builds a window and then has ListValues fill it, while a
// window that is already loaded comes back without a new listing. Captions, keys, sheets_ and
// kChartDirections share one index order, so a tab index gives a direction and DirectionSet gives
// the index back. Column widths are fitted again after a listing, a window resize and a sheet's
// own resize.
constexpr const char* kTabCaptions[5] = {"Isotropic", "+ 0 Degrees", "+ 45 Degrees", "+ 90 Degrees", "+ 135 Degrees"};
constexpr const char* kTabKeys[5] = {"isotropic", "0degrees", "45degrees", "90degrees", "135degrees"};

KindWindowTable<frmAutocorWS>& Table() {
  static KindWindowTable<frmAutocorWS> table;
  return table;
}

}  // namespace

frmAutocorWS* frmAutocorWS::Existing(AnalysisVariable v, int kind) { return Table().Loaded(v, kind); }

frmAutocorWS* frmAutocorWS::Open(AnalysisVariable v, int kind) {
  return Table().Open(v, kind, [](frmAutocorWS& w) { w.ListValues(); });
}

void frmAutocorWS::UnloadAll(AnalysisVariable v) { Table().UnloadAll(v); }

frmAutocorWS::frmAutocorWS(AnalysisVariable v, int kind) : ChildWindow("frmAutocorWS"), variable_(v), kind_(kind) {
  // One stored position for every values window.
  setTag("tdirection");
  setProperty("zqVariable", VariableLetter(v));
  setExitBehaviour(ExitBehaviour::Unload);
  setWindowTitle("Variogram Values");
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  tabss = new QTabWidget(this);
  tabss->setObjectName("tabss");
  for (int i = 0; i < 5; ++i) {
    auto* ws = new Worksheet;
    // The isotropic direction is -1, so abs names its sheet ss1; the others become ss0, ss45, ss90
    // and ss135.
    ws->setObjectName(QString("ss%1").arg(std::abs(kChartDirections[i])));
    ws->setProperty("zqSheet", "readonly");
    SetupResultWorksheet(*ws);
    SetupValuesSheet(ws->sheet());
    ws->ApplyColumnWidths();
    ws->Refresh();
    ws->SetActiveCell(1, 1);
    // The callback only raises a flag; eventFilter acts on it at the next mouse release over a
    // sheet.
    WireListingWorksheet(this, ws, {}, [this] { sortedOnLastColumn_ = true; });
    // The columns share the sheet's width as the sheet has it once laid out: a page is laid
    // out when its tab is first shown, after the listing.
    ws->installEventFilter(this);
    sheets_[i] = ws;
    auto* page = new QWidget;
    page->setObjectName(kTabKeys[i]);
    auto* pl = new QVBoxLayout(page);
    pl->setContentsMargins(2, 2, 2, 2);
    pl->addWidget(ws);
    tabss->addTab(page, kTabCaptions[i]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabss);
  setMinimumSize(380, 320);
  // The design size, wider where the font needs more room for the four columns at their
  // set widths beside the scroll bar.
  Worksheet* first = sheets_[0];
  // All five sheets get the same setup, so measuring the first one is enough.
  int columns = 0;
  for (int c = 1; c <= first->sheet().ColumnCount(); ++c) columns += first->CharsToPixels(first->ColumnWidthChars(c));
  const int sheetWidth = columns + 2 * first->frameWidth() +
                         first->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, first);
  // A temporary minimum width makes sizeHint add the tab frame and the layout margins around the
  // sheet. It goes back to 0 once the hint is read; otherwise the window could not be made
  // narrower than this later.
  for (Worksheet* ws : sheets_) ws->setMinimumWidth(sheetWidth);
  const int fitting = sizeHint().width();
  for (Worksheet* ws : sheets_) ws->setMinimumWidth(0);
  resize(std::max(TwipsToPixels(this, 4845), fitting), TwipsToPixels(this, 5580));
  installEventFilter(this);
  SetWindowCaption();
}

// The table compares the pointer first, so an entry that already holds another window for this
// variable and kind stays as it is.
frmAutocorWS::~frmAutocorWS() { Table().Forget(variable_, kind_, this); }

// Can run again on a filled window, because ListVariogramValues clears the old cells first. The
// busy state covers the whole listing and keeps eventFilter from writing status texts meanwhile.
void frmAutocorWS::ListValues() {
  SetBusy(true);
  SetWindowCaption();
  if (QMdiSubWindow* sub = subWindow(); sub && sub->isMinimized()) sub->showNormal();
  SetHelpContext(this, State().valuesHelpFlag == -1 ? 187 : 97);
  for (int i = 0; i < 5; ++i) {
    Worksheet* ws = sheets_[i];
    ListVariogramValues(variable_, kind_, kChartDirections[i], ws->sheet());
    SetRowHeaderWidth(*ws);
    ws->Refresh();
  }
  const bool twoD = State().data2D;
  // Starts at 1 so that the isotropic tab stays enabled for every kind of data.
  for (int i = 1; i < 5; ++i) tabss->setTabEnabled(i, twoD);
  for (Worksheet* ws : sheets_) ResizeWorksheetWindow(this, *ws);
  SetBusy(false);
}

Worksheet* frmAutocorWS::SheetOf(int direction) const {
  const int set = DirectionSet(direction);
  return set >= 0 ? sheets_[set] : nullptr;
}

void frmAutocorWS::SelectTab(int direction) {
  const int set = DirectionSet(direction);
  if (set >= 0) tabss->setCurrentIndex(set);
}

// Tab index 2 gives 45, for example; -999 stands for no selected tab, which callers must check
// for.
int frmAutocorWS::SelectedDirection() const {
  const int i = tabss->currentIndex();
  return i >= 0 && i < 5 ? kChartDirections[i] : -999;
}

QString frmAutocorWS::PrintTitle() const {
  // Cutting at the carriage return and then at the line feed handles either line ending. A title
  // without them stays whole, since substr accepts the npos that find returns.
  std::string first = State().wsDataTitle.substr(0, State().wsDataTitle.find('\r'));
  first = first.substr(0, first.find('\n'));
  QString title = first.empty() ? QString("Zequira Data") : QString::fromStdString(first);
  return title + " " + windowTitle() + " " + tabss->tabText(tabss->currentIndex());
}

bool frmAutocorWS::pressPrint() {
  State().cancelFlag = false;
  Worksheet* ws = SheetOf(SelectedDirection());
  if (ws) {
    // Set just before printing because the header contains the caption of the tab selected at that
    // moment.
    ws->printHeader = PrintTitle().toStdString();
    PrintWorksheet(*ws, this);
  }
  if (frmTop* top = frmTop::Instance()) top->ShowChild(this);
  return true;
}

void frmAutocorWS::SetWindowCaption() {
  const char* title = ValuesWindowTitle(kind_);
  // The title is empty for a kind outside 1..11; the caption set in the constructor then stays.
  if (*title) SetAnalysisWindowCaption(this, title, VariableLetter(variable_));
}

void frmAutocorWS::onActivated() {}

void frmAutocorWS::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  for (Worksheet* ws : sheets_) ResizeWorksheetWindow(this, *ws);
}

bool frmAutocorWS::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize)
    for (Worksheet* ws : sheets_)
      if (ws && watched == ws) ResizeWorksheetWindow(this, *ws);
  // Mouse events of a scroll area arrive at its viewport, so the pointer is compared with that and
  // not with the worksheet.
  const bool overSheet = std::any_of(sheets_.begin(), sheets_.end(),
                                     [watched](Worksheet* ws) { return ws && watched == ws->viewport(); });
  if (overSheet) {
    if (event->type() == QEvent::MouseMove && !IsBusy())
      SetStatusText("Autocorrelation values; change column width in top row");
    if (event->type() == QEvent::MouseButtonRelease && sortedOnLastColumn_) {
      // A sort on the last column may have scrolled the class numbers out of view.
      Worksheet* ws = SheetOf(SelectedDirection());
      if (ws && !ws->IsColumnInView(1)) ws->ScrollCellToTop(1, 1);
      // Cleared whether or not a scroll was needed, so that later clicks do not move the sheet.
      sortedOnLastColumn_ = false;
    }
  } else if (watched == this && event->type() == QEvent::MouseMove && !IsBusy()) {
    SetStatusText("");
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
