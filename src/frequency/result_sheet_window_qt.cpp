// The shared design of the read-only result-sheet windows.
#include "frequency/result_sheet_window_qt.h"
#include "frequency/window_slot_qt.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

// Places child windows inside the main window's MDI area and builds a window around one worksheet
// whose data live in a slot of the analysis state. The constructor fills the slot, binds the
// worksheet to it, connects the worksheet's signals and watches its viewport through an event
// filter. A sort on the last column only sets a flag; the filter does the scroll back when the
// mouse button is released. A change of the window's size or of a column's width ends in the same
// refit of window and sheet.
void PlaceChildWindow(ChildWindow* w, QSize preferred) {
  QMdiSubWindow* sub = w->subWindow();
  if (!sub || !sub->mdiArea()) return;
  const QSize area = sub->mdiArea()->viewport()->size();
  sub->resize(std::min(preferred.width(), area.width()), std::min(preferred.height(), area.height()));
  // The size is read back from the subwindow, since its minimum size can exceed the area; max()
  // then keeps the top left corner in view. A preferred 340 x 520 in an area of 300 x 600 becomes
  // 300 x 520 at (0, 40).
  sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
}

ResultSheetWindow::ResultSheetWindow(const QString& formName,
                                     std::function<std::shared_ptr<Sheet>&()> slot, std::string hint,
                                     std::string printBase, std::string printSuffix)
    : ChildWindow(formName),
      hint_(std::move(hint)),
      printBase_(std::move(printBase)),
      printSuffix_(std::move(printSuffix)) {
  setExitBehaviour(ExitBehaviour::Unload);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ss = new Worksheet(this);
  ss->setObjectName("ss");
  // The new sheet must be in the slot before BindSheet gets the accessor. The accessor is moved
  // there, so `slot` cannot be called after that line.
  slot() = std::make_shared<Sheet>();
  ss->BindSheet(std::move(slot));
  SetupResultWorksheet(*ss);
  ss->sheet().SetRowCount(30);
  ss->sheet().SetColumnCount(3);
  ss->Refresh();
  layout->addWidget(ss);
  // Without tracking, move events come only while a button is held, and the filter could not show
  // the hint on a plain hover.
  ss->viewport()->setMouseTracking(true);
  ss->viewport()->installEventFilter(this);
  setMouseTracking(true);

  ss->SetTipProvider([](int col, int row) -> QString {
    if (!State().preferences.ToolTips || row != 0 || col < 1) return {};
    return " Sort column ";
  });
  connect(ss, &Worksheet::focusChanged, this,
          [](bool in) { SetWorksheetToolsEnabled(in, true); });
  connect(ss, &Worksheet::cellClicked, this,
          [this](int col, int row) { HighlightWorksheetColumn(*ss, col, row); });
  connect(ss, &Worksheet::cellDoubleClicked, this,
          [this](int col, int row) { HighlightWorksheetColumn(*ss, col, row); });
  connect(ss, &Worksheet::columnWidthChanged, this, [this](int col) {
    FitWorksheetColumnWidth(*ss, col);
    ResizeWorksheetWindow(this, *ss);
  });
  connect(ss, &Worksheet::userSorted, this, [this](int col, bool) {
    if (col == ss->sheet().ColumnCount()) scrollBackPending_ = true;
  });
  connect(ss, &Worksheet::cellRightClicked, this, [this](int, int, QPoint globalPos) {
    if (IsBusy()) return;
    if (frmTop* top = frmTop::Instance(); top && top->rightClickMenu()) {
      top->SetMenus(this);
      top->rightClickMenu()->exec(globalPos);
    }
  });
}

void ResultSheetWindow::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  ResizeWorksheetWindow(this, *ss);
}

void ResultSheetWindow::placeDefault() { PlaceChildWindow(this, preferredSize_); }

bool ResultSheetWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ss->viewport()) {
    if (event->type() == QEvent::MouseMove && !IsBusy()) SetStatusText(hint_);
    if (event->type() == QEvent::MouseButtonRelease && scrollBackPending_) {
      scrollBackPending_ = false;
      if (!ss->IsColumnInView(1)) ss->ScrollCellToTop(1, 1);
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

bool ResultSheetWindow::pressPrint() {
  auto& s = State();
  s.cancelFlag = false;
  std::string base = s.wsDataTitleFirstLine;
  // With no line break find_first_of gives npos and substr takes the whole title; "Site A\r\nrun
  // 2" gives "Site A".
  if (base.empty()) base = s.wsDataTitle.substr(0, s.wsDataTitle.find_first_of("\r\n"));
  if (base.empty()) base = printBase_;
  ss->printHeader = base + printSuffix_;
  PrintWorksheet(*ss, this);
  if (isLoaded()) ShowWindow();
  return true;
}

void ResultSheetWindow::closeEvent(QCloseEvent* event) {
  ChildWindow::closeEvent(event);
  if (event->isAccepted()) return;
  // The user closed the window: the owner of the listing comes forward when it is shown.
  if (ChildWindow* owner = OwnerAfterClose(); owner && owner->isShown()) owner->ShowWindow();
}

}  // namespace zq
