// The pair listing window.
#include "cloud/frmCloudWS.h"

#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "cloud/cloud_listing.h"
#include "core/analysis_state.h"
#include "core/sheet.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

namespace {

QPointer<frmCloudWS>& Slot() {
  static QPointer<frmCloudWS> slot;
  return slot;
}

bool Scattergram() { return State().cloudScattergramMode != 0; }

}  // namespace

frmCloudWS* frmCloudWS::Open() {
  if (!Slot()) Slot() = new frmCloudWS;
  return Slot();
}

frmCloudWS* frmCloudWS::Existing() { return Slot(); }

void frmCloudWS::Unload() {
  // A listing a project restored without its window goes as well.
  State().cloudListingSheet.reset();
  if (frmCloudWS* w = Slot()) w->LetGoOfListing();
  UnloadWindowInSlot(Slot());
}

frmCloudWS::frmCloudWS() : ChildWindow("frmCloudWS") {
  setExitBehaviour(ExitBehaviour::Unload);
  setWindowTitle("Variance Cloud Pair Listing");
  QFont f("Arial");
  f.setPointSizeF(8.25);
  f.setBold(true);
  setFont(f);
  SetHelpContext(this, Scattergram() ? 84 : 196);
  ss = new Worksheet(this);
  ss->setObjectName("ss");
  ss->setProperty("zqSheet", "readonly");
  // The listing is the state's sheet while the window is loaded, so that the project file
  // keeps what the window shows.
  State().cloudListingSheet = std::make_shared<Sheet>();
  ss->BindSheet([]() -> std::shared_ptr<Sheet>& { return State().cloudListingSheet; });
  SetupResultWorksheet(*ss);
  SetupCloudListingSheet(ss->sheet(), State().cloudVariable, Scattergram());
  ss->ApplyColumnWidths();
  ss->Refresh();
  ss->SetActiveCell(1, 1);
  ss->SetSecondSortKey(CloudListingSecondKey);
  WireListingWorksheet(this, ss, [this] { ResizeWorksheetWindow(this, *ss); }, [this] { scrollHomePending_ = true; });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ss);
  resize(477, 394);
  installEventFilter(this);
  SetWindowCaption();
}

void frmCloudWS::closeBoxPressed() {
  // The user closes the listing: the project keeps none.
  State().cloudListingSheet.reset();
  LetGoOfListing();
  ChildWindow::closeBoxPressed();
}

void frmCloudWS::LetGoOfListing() {
  // The window is deleted only when the event loop next runs, after a project read that
  // follows may have put its own listing into the state's slot: from here on the window shows
  // its own sheet and neither follows nor clears that slot.
  ss->ShareSheet(ss->sharedSheet());
}

void frmCloudWS::ListPairs() {
  const bool scatter = Scattergram();
  if (QMdiSubWindow* sub = subWindow(); sub && sub->isMinimized()) sub->showNormal();
  FillCloudListing(ss->sheet(), scatter);
  ss->Refresh();
  for (int c = 1; c <= ss->sheet().ColumnCount(); ++c) ss->sheet().SetColumnWidth(c, ss->WidestTextChars(c) + 2);
  ss->ApplyColumnWidths();
  SetRowHeaderWidth(*ss);
  // The window opens wide enough for its columns (within the main window).
  if (QMdiSubWindow* sub = subWindow(); sub && !sub->isMaximized()) {
    int sheetWidth = 2 * ss->frameWidth() + ss->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ss) + 4;
    for (int c = 0; c <= ss->sheet().ColumnCount(); ++c) sheetWidth += ss->CharsToPixels(ss->ColumnWidthChars(c));
    int wanted = sub->width() - width() + sheetWidth;
    if (sub->mdiArea()) wanted = std::min(wanted, sub->mdiArea()->viewport()->width());
    if (wanted > sub->width()) {
      sub->resize(wanted, sub->height());
      if (layout()) layout()->activate();  // the sheet takes its new width now
    }
  }
  ResizeWorksheetWindow(this, *ss);
}

bool frmCloudWS::pressPrint() {
  State().cancelFlag = false;
  const std::string& t = State().wsDataTitle;
  const std::string title = CSNull(t) ? std::string("Zequira Data") : t;
  ss->printHeader = title + " " + FromQt(windowTitle());
  PrintWorksheet(*ss, this);
  if (frmTop* top = frmTop::Instance()) top->ShowChild(this);
  return true;
}

void frmCloudWS::SetWindowCaption() {
  const int v = State().cloudVariable;
  if (v < 1 || v > 3) return;
  SetAnalysisWindowCaption(this, CloudListingTitle(Scattergram()), v == 1 ? "Z" : v == 2 ? "Z2" : "X");
}

void frmCloudWS::onActivated() { SetWindowCaption(); }

void frmCloudWS::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  ResizeWorksheetWindow(this, *ss);
}

bool frmCloudWS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ss->viewport()) {
    if (event->type() == QEvent::MouseMove && !IsBusy())
      SetStatusText("Variance values; change column width in top row");
    if (event->type() == QEvent::MouseButtonRelease && scrollHomePending_) {
      // A sort on the last column may have scrolled the record numbers out of view.
      if (!ss->IsColumnInView(1)) ss->ScrollCellToTop(1, 1);
      scrollHomePending_ = false;
    }
  } else if (watched == this && event->type() == QEvent::MouseMove && !IsBusy()) {
    SetStatusText("");
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
