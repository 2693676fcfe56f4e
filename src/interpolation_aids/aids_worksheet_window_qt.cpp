// The shared part of the aids' worksheet windows (see aids_worksheet_window_qt.h).
#include "interpolation_aids/aids_worksheet_window_qt.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/status.h"
#include "interpolation_aids/aids_windows_qt.h"
#include "platform/Worksheet.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

AidsWorksheetWindow::AidsWorksheetWindow(const QString& formName, QSize defaultSize,
                                         std::function<std::shared_ptr<Sheet>&()> slot, std::string sheetHint,
                                         std::vector<ControlHint> hints)
    : ChildWindow(formName), defaultSize_(defaultSize), sheetHint_(std::move(sheetHint)), hints_(std::move(hints)) {
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  resize(defaultSize);
  ss = new Worksheet(this);
  ss->setObjectName("ss");
  ss->setProperty("zqSheet", "editable");
  SetupEditableWorksheet(*ss);
  ss->BindSheet(std::move(slot));
  ss->ApplyColumnWidths();
  ss->SetTipProvider([](int, int) { return QString(); });
  fraControl = new QWidget(this);
  column_ = new QVBoxLayout(fraControl);
  column_->setContentsMargins(0, 0, 0, 0);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(4, 4, 4, 4);
  h->addWidget(ss, 1);
  h->addWidget(fraControl);

  connect(ss, &Worksheet::cellsChanged, this, [this](int, int, int, int) { SheetChanged(); });
  connect(ss, &Worksheet::columnWidthChanged, this, [this](int col) {
    FitWorksheetColumnWidth(*ss, col);
    ResizeWorksheetWindow(this, *ss);
  });
  connect(ss, &Worksheet::cellRightClicked, this, [this](int col, int row, QPoint pos) {
    if (row < 1) return;
    if (frmTop* top = frmTop::Instance()) top->PopupSheetMenu(*ss, col, row, pos);
  });
  connect(ss, &Worksheet::focusChanged, this, [](bool in) { SetWorksheetToolsEnabled(in, false); });
}

QPushButton* AidsWorksheetWindow::AddButton(const char* name, const char* caption) {
  auto* b = new QPushButton(caption, fraControl);
  b->setObjectName(name);
  b->setAutoDefault(false);
  column_->addWidget(b);
  return b;
}

void AidsWorksheetWindow::WatchControls() {
  ss->viewport()->installEventFilter(this);
  ss->viewport()->setMouseTracking(true);
  for (QWidget* w : findChildren<QWidget*>())
    if (w != ss && !ss->isAncestorOf(w)) {
      w->installEventFilter(this);
      w->setMouseTracking(true);
    }
  installEventFilter(this);
  setMouseTracking(true);
}

void AidsWorksheetWindow::WidenToText(int col) {
  if (ss->ColumnWidthChars(col) >= ss->WidestTextChars(col)) return;
  ss->SetColumnWidthChars(col, ss->WidestTextChars(col) + 2);
  ResizeWorksheetWindow(this, *ss);
}

void AidsWorksheetWindow::SheetChanged() { State().parametersChanged = true; }

void AidsWorksheetWindow::TakeCancelCopy() {
  cancelCopy_.Take(*ss);
  KeepSettings();
}

void AidsWorksheetWindow::PressOK() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  SetBusy(true);
  BeforeHide();
  cancelCopy_.Release();
  exitWindow();
  s.parametersChanged = true;
  SetBusy(false);
  BringKrigingWindowToFront();
}

void AidsWorksheetWindow::PressCancel() {
  State().cancelFlag = false;
  if (cancelCopy_.Held()) {
    cancelCopy_.PutBack(*ss);
    PutBackSettings();
  }
  PressOK();
}

void AidsWorksheetWindow::PrintSheet(const std::string& header) {
  State().cancelFlag = false;
  ss->printHeader = header;
  PrintWorksheet(*ss, this);
  ShowWindow();
}

bool AidsWorksheetWindow::handleCommand(const QString& id) {
  const QString f = id.toLower();
  QWidget* focus = QApplication::focusWidget();
  const bool boxFocused = qobject_cast<QLineEdit*>(focus) && isAncestorOf(focus) && !ss->isAncestorOf(focus);
  if ((f == "id_cut" || f == "id_copy" || f == "id_paste" || f == "id_delete") && boxFocused)
    return handleTextBoxCommand(id);
  if (f == "id_copy") ss->Copy();
  else if (f == "id_cut") ss->Cut();
  else if (f == "id_paste") ss->Paste();
  else if (f == "id_delete") ss->DeleteSelection();
  else if (handleSheetCommand(id)) return true;
  else if (f == "id_insertrow" || f == "id_deleterow") {
    InsertOrDeleteSelectedRows(*ss, f == "id_insertrow");
    // The row numbers took their own width again: the columns share the window anew.
    ResizeWorksheetWindow(this, *ss);
    SheetChanged();
    // As the main window's row commands end on every sheet.
    CallHook(Hooks().showDataWorksheet);
  } else if (f == "id_exportworksheet") exportWorksheet();
  else if (f == "id_print") pressPrint();
  else return false;
  return true;
}

void AidsWorksheetWindow::placeDefault() {
  if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea())
    sub->resize(defaultSize_.boundedTo(sub->mdiArea()->size()));
  ChildWindow::placeDefault();
}

void AidsWorksheetWindow::onActivated() {
  SetWindowCaption();
  const bool tips = State().preferences.ToolTips;
  for (const ControlHint& h : hints_)
    if (auto* w = findChild<QWidget*>(h.name)) w->setToolTip(tips ? QString(h.tip) : QString());
}

void AidsWorksheetWindow::KeepColumnTitlesWhole() {
  // The columns share the sheet's width, the row numbers' column among them, each one given or
  // giving up the same number of pixels (ResizeWorksheetWindow): the narrowest sheet is the one
  // whose share leaves the column whose title is the tightest fit its title and margins. The
  // row numbers' column gives up no more than down to the narrowest laid-out column, and what
  // it keeps beyond its share the other columns would lack, so the share stops there too. A
  // few pixels more per column cover the rounding of the shares to whole pixels and
  // hundredths of a character.
  constexpr int kRounding = 2;
  const int cols = ss->sheet().ColumnCount();
  if (cols < 1) return;
  const int rowNumbers = ss->ColumnWidthChars(0) > 0 ? ss->CharsToPixels(ss->ColumnWidthChars(0)) : 0;
  int total = rowNumbers;
  int tightest = rowNumbers > 0 ? ss->CharsToPixels(Worksheet::kNarrowestLaidOutChars) - rowNumbers
                                 : std::numeric_limits<int>::min();
  for (int c = 1; c <= cols; ++c) {
    const int width = ss->CharsToPixels(ss->ColumnWidthChars(c));
    total += width;
    tightest = std::max(tightest, ss->WidestTitlePixels(c) + 2 * Worksheet::kTitleMarginPixels - width);
  }
  const int sharing = rowNumbers > 0 ? cols + 1 : cols;
  const int scrollBar = ss->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                            ? 0
                            : ss->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ss);
  const int needed = std::max(0, total + scrollBar + sharing * (tightest + kRounding) + 2 * ss->frameWidth());
  if (ss->minimumWidth() != needed) ss->setMinimumWidth(needed);
}

void AidsWorksheetWindow::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  ResizeWorksheetWindow(this, *ss);
  KeepColumnTitlesWhole();
  // The columns share the sheet's width: none lies left of the view.
  ss->SetFirstVisible(-1, 1);
}

void AidsWorksheetWindow::showEvent(QShowEvent* event) {
  if (cancelCopy_.TakeOnOpening(*ss)) KeepSettings();
  ChildWindow::showEvent(event);
  KeepColumnTitlesWhole();
}

bool AidsWorksheetWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove || event->type() == QEvent::Enter;
  if (move && !IsBusy()) {
    if (watched == ss->viewport()) {
      if (event->type() == QEvent::MouseMove) SetStatusText(sheetHint_);
    } else if (watched == this || watched == fraControl) {
      SetStatusText("");
    } else {
      for (const ControlHint& h : hints_)
        if (watched->objectName() == h.name && *h.hint) SetStatusText(h.hint);
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
