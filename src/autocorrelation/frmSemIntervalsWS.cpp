// The lag class interval worksheet window.
#include "autocorrelation/frmSemIntervalsWS.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "autocorrelation/interval_sheet.h"
#include "autocorrelation/window_slot_qt.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/window_text.h"
#include "platform/Worksheet.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "semivariance/semivariance_calc.h"
#include "semivariance/semivariance_vars.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"
#include "variogram_graphs/draw_dispatch.h"

namespace zq {

namespace {

// Edits the lag class bounds of one variable in a sheet bound to the shared state, so each edit
// takes effect there at once and not only on OK. Showing the window takes a copy for Cancel.
// Changes to the cells discard calculated results through InitializeSemivariance. OK and Cancel
// both end in CheckAndClose, Cancel after putting the copy back, and a sheet that passes is closed
// by CloseSheet, which releases the copy and leaves the window. The windows sit in one slot per
// variable.
std::array<QPointer<frmSemIntervalsWS>, 3>& Windows() {
  // A QPointer turns null when its window is destroyed, so Instance then builds a new one instead
  // of using a dead pointer.
  static std::array<QPointer<frmSemIntervalsWS>, 3> windows;
  return windows;
}

}  // namespace

// The slot is the enum value minus one: value 3 uses slot 2. A variable outside 1 to 3 would index
// past the array.
frmSemIntervalsWS* frmSemIntervalsWS::Existing(AnalysisVariable v) { return Windows()[static_cast<int>(v) - 1]; }

// Creation and loading are separate steps, so a window that exists but is not loaded is loaded
// again here. Without a main window it is returned unloaded.
frmSemIntervalsWS* frmSemIntervalsWS::Instance(AnalysisVariable v) {
  auto& w = Windows()[static_cast<int>(v) - 1];
  if (!w) w = new frmSemIntervalsWS(v);
  if (!w->isLoaded())
    if (frmTop* top = frmTop::Instance()) top->LoadChild(w);
  return w;
}

// The layout is renewed at each opening, before the window becomes visible, because the decimals
// may have changed since the last time.
void frmSemIntervalsWS::ShowFor(AnalysisVariable v) {
  frmSemIntervalsWS* w = Instance(v);
  w->LayOut();
  w->ShowWindow();
}

void frmSemIntervalsWS::Unload(AnalysisVariable v) { UnloadWindowInSlot(Windows()[static_cast<int>(v) - 1]); }

frmSemIntervalsWS::frmSemIntervalsWS(AnalysisVariable v)
    : ChildWindow(IntervalTexts(v).formName), variable_(v) {
  // Closing only hides the window, so its sheet widget can still be read after the close, as
  // CheckAndClose does.
  setExitBehaviour(ExitBehaviour::Hide);
  SetHelpContext(this, 62);
  setWindowTitle(kIntervalCaption);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  ss = new Worksheet(this);
  ss->setObjectName("ss");
  SetupEditableWorksheet(*ss);
  LayOutIntervalSheet(ss->sheet(), IntervalDecimals());
  // The sheet the defined-interval calculation reads; a project may have filled it already.
  const int index = static_cast<int>(v) - 1;
  // Returns a reference to the state's own shared pointer, looked up at each call, so a sheet that
  // replaces the old one in the state is found as well.
  ss->BindSheet([index]() -> std::shared_ptr<Sheet>& { return State().semIntervalSheets[index]; });
  ss->SetEnterMovesDown(true);
  ss->SetTypedKeys(EntryKeys::Real);
  ss->SetNumberSheet("the Lag Class Interval Worksheet");
  ss->SetTipProvider([](int col, int row) {
    return State().preferences.ToolTips && row == 0 && col >= 1 ? QString(" Sort column ") : QString();
  });

  fraControls = new QFrame(this);
  fraControls->setObjectName(v == AnalysisVariable::Z ? "fraControls" : "Frame1");
  cmdClear = new QPushButton("C&lear", fraControls);
  cmdClear->setObjectName("cmdClear");
  cmdImport = new QPushButton("&Import", fraControls);
  cmdImport->setObjectName("cmdImport");
  cmdCancel = new QPushButton("&Cancel", fraControls);
  cmdCancel->setObjectName("cmdCancel");
  cmdExit = new QPushButton(IntervalTexts(v).okCaption, fraControls);
  cmdExit->setObjectName("cmdExit");
  auto* buttons = new QVBoxLayout(fraControls);
  buttons->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {cmdClear, cmdImport, cmdCancel, cmdExit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(ss, 1);
  layout->addWidget(fraControls);

  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  // Two signals with separate work: cellsChanged drops the results, while cellEdited tidies the
  // edited row and the widths.
  connect(ss, &Worksheet::cellsChanged, this, [this](int, int, int, int) { OnCellsChanged(); });
  connect(ss, &Worksheet::cellEdited, this, [this](int, int row, bool) { OnCellEdited(row); });
  connect(ss, &Worksheet::columnWidthChanged, this, [this](int col) {
    FitWorksheetColumnWidth(*ss, col);
    ResizeWorksheetWindow(this, *ss);
  });
  connect(ss, &Worksheet::cellRightClicked, this, [this](int col, int row, QPoint pos) {
    if (frmTop* top = frmTop::Instance()) top->PopupSheetMenu(*ss, col, row, pos);
  });
  connect(ss, &Worksheet::focusChanged, this, [](bool in) { SetWorksheetToolsEnabled(in, false); });
  // Only noted here; eventFilter scrolls when the mouse button is released and then clears the
  // flag.
  connect(ss, &Worksheet::userSorted, this, [this](int col, bool) {
    if (col == ss->sheet().ColumnCount()) sortedOnLastColumn_ = true;
  });

  // The list type is written out because the pointers have different classes and could not be
  // deduced as one. The viewport needs the filter itself, since the mouse events over the cells go
  // to it and not to the sheet widget.
  for (QWidget* w : std::initializer_list<QWidget*>{this, ss, ss->viewport(), cmdClear, cmdImport, cmdCancel, cmdExit})
    w->installEventFilter(this);
  // Without tracking, Qt sends mouse moves only while a button is held, and the status hints would
  // not follow the pointer.
  ss->viewport()->setMouseTracking(true);
  setMouseTracking(true);
  setTabOrder(ss, cmdClear);
  setTabOrder(cmdClear, cmdImport);
  setTabOrder(cmdImport, cmdCancel);
  setTabOrder(cmdCancel, cmdExit);
  SetWindowCaption();
}

frmSemIntervalsWS::~frmSemIntervalsWS() = default;

void frmSemIntervalsWS::LayOut() {
  // The bounds show the X column's decimals of the moment; the cells keep their values.
  LayOutIntervalSheet(ss->sheet(), IntervalDecimals());
  SetRowHeaderWidth(*ss);
  ss->Refresh();
  ResizeWorksheetWindow(this, *ss);
}

void frmSemIntervalsWS::placeDefault() {
  // Wide enough for the caption with the variable's names, which the title bar writes in
  // bold, beside its icon and three buttons.
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  // The wider of two widths wins. At 96 dpi 4170 twips are 278 pixels, plus 40 makes 318: a
  // caption of 180 pixels needs 290 and leaves 318, one of 250 needs 360 and widens the window.
  const int caption = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 110;
  if (QMdiSubWindow* sub = subWindow())
    sub->resize(std::max(TwipsToPixels(this, 4170) + 40, caption), TwipsToPixels(this, 5055));
  ChildWindow::placeDefault();
}

// ---------------------------------------------------------------- the buttons

void frmSemIntervalsWS::cmdExit_Click() { CheckAndClose(false); }

// Common end of OK and Cancel. An empty sheet closes unchecked. Otherwise rows without numbers are
// removed once the user agrees, and then count and order are judged; each return before CloseSheet
// leaves the window open with the sheet still in it.
void frmSemIntervalsWS::CheckAndClose(bool cancelling) {
  AnalysisState& st = State();
  Sheet& s = ss->sheet();
  // Taken before the checks, which can remove rows or clear the sheet, to tell at the end whether
  // they changed anything. If Cancel puts back a sheet with a blank row and that row is removed,
  // the project still counts as modified.
  const Sheet checked = s;
  if (s.LastDataRow() > 0) {
    if (!RowsWithoutNumbers(s).empty()) {
      if (MsgBox(BlankCellsNote(variable_), titles::Alert, MsgButtons::OKCancel, MsgIcon::Warning) ==
          MsgAnswer::Cancel)
        return;
      RemoveRowsWithoutNumbers(s);
      ss->Refresh();
    }
    // Judged only after the blank rows are gone, so they neither count as values nor disturb the
    // order.
    const IntervalVerdict verdict = CheckIntervalSheet(s);
    // Holds for Cancel too: with too few values the window stays open, whichever button answers
    // the message.
    if (verdict.kind == IntervalVerdict::TooFew) {
      MsgBox(TooFewValuesMessage(), titles::Alert, MsgButtons::OKCancel, MsgIcon::Warning);
      st.cancelFlag = false;
      return;
    }
    if (verdict.kind == IntervalVerdict::OutOfOrder) {
      if (cancelling) {
        // The sheet put back cannot be used as it is, and the user asked to leave without a
        // question: it is emptied.
        cmdClear_Click();
      } else {
        MsgBox(OutOfOrderMessage(verdict.refusedRow), titles::Alert, MsgButtons::OK, MsgIcon::Warning);
        // The cursor goes to the row named in the message, so the user can correct it directly.
        ss->SetActiveCell(verdict.refusedRow, 1);
        st.cancelFlag = false;
        return;
      }
    }
  }
  CloseSheet();
  // Leaving with Cancel a sheet that the checks left as it was put back changes nothing.
  if (!cancelling || !(ss->sheet() == checked)) st.parametersChanged = true;
  st.cancelFlag = false;
}

void frmSemIntervalsWS::cmdCancel_Click() {
  // The sheet as the last OK left it, then OK's checks on it.
  State().cancelFlag = true;
  // Kept to compare with the sheet after the copy is put back: results are dropped only if Cancel
  // really changes the bounds.
  const Sheet before = ss->sheet();
  if (cancelCopy_.PutBack(*ss)) DiscardResultsIfChanged(before);
  CheckAndClose(true);
  // CheckAndClose can return early with the window still open, so the flag is cleared here on
  // every path.
  State().cancelFlag = false;
}

// Painting is held back until the sheet is cleared and the cursor is back on the first cell.
// Clearing a sheet that is already in its cleared state equals the copy taken before, so the
// results are kept.
void frmSemIntervalsWS::cmdClear_Click() {
  State().cancelFlag = false;
  const Sheet before = ss->sheet();
  ss->setUpdatesEnabled(false);
  ClearIntervalSheet(ss->sheet(), IntervalDecimals());
  ss->Refresh();
  ss->SetActiveCell(1, 1);
  ss->setUpdatesEnabled(true);
  if (IntervalTexts(variable_).clearMarksModified) State().parametersChanged = true;
  DiscardResultsIfChanged(before);
}

// Nothing reaches the sheet until the file has been chosen, its name validated and its content
// read and accepted. Each failure ends the busy state before its message appears and leaves sheet
// and results alone.
void frmSemIntervalsWS::cmdImport_Click() {
  AnalysisState& st = State();
  st.cancelFlag = false;
  LagSettings& lag = VarsOf(st, variable_).lag;
  FileDialogRequest rq;
  rq.title = "Open";
  rq.filter = IntervalTexts(variable_).importFilter;
  rq.filterIndex = IntervalImportFilterIndex(lag.intervalFileName);
  const auto chosen = Services::FileDialogs().OpenFile(rq);
  if (!chosen) return;
  SetBusy(true);
  // Stored before the validation, so even a refused name decides the filter that the next Import
  // dialog starts with.
  lag.intervalFileName = QPTrim(chosen->fileName);
  if (!ValidateFileName(lag.intervalFileName, kValidateRead, "NULL", "NOSUPPRESS")) {
    SetBusy(false);
    return;
  }
  const IntervalImport import = ReadIntervalFile(lag.intervalFileName);
  // A file that cannot be read, or holds nothing, leaves the sheet as it was.
  if (!import.ok) {
    SetBusy(false);
    MsgBox(IntervalReadErrorMessage(variable_, import.linesRead), titles::FileAlert, MsgButtons::OK,
           MsgIcon::Warning);
    return;
  }
  if (import.linesRead == 0) {
    SetBusy(false);
    MsgBox(IntervalTexts(variable_).emptyImport, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return;
  }
  // A file with too many rows is refused as a whole, not cut to fit.
  if (import.tooLong) {
    SetBusy(false);
    ReportRowLimit(RowLimitCommand::Import);
    return;
  }
  const Sheet before = ss->sheet();
  PutIntervalImport(ss->sheet(), import, IntervalDecimals(),
                    IntervalTexts(variable_).importSparesDataDecimals ? st.preferences.wsDefaultDataDecimals : -1);
  SetRowHeaderWidth(*ss);
  ss->Refresh();
  ResizeWorksheetWindow(this, *ss);
  // Importing the bounds the sheet already holds keeps the calculated results.
  DiscardResultsIfChanged(before);
  SetBusy(false);
}

bool frmSemIntervalsWS::pressPrint() {
  State().cancelFlag = false;
  ss->printHeader = IntervalPrintHeader(variable_);
  PrintWorksheet(*ss, this);
  ShowWindow();
  return true;
}

void frmSemIntervalsWS::sortSheet(Worksheet& ws) {
  // The bounds in one column: sorted whatever cell is active.
  ws.ClearBlockSelection();
  SortWorksheet(ws, 1, true);
}

// Ids are compared in lower case, so their spelling may vary. The edit commands are tried first,
// then the shared sheet commands, then the row, export and print commands; false tells the caller
// that none of them matched.
bool frmSemIntervalsWS::handleCommand(const QString& id) {
  const QString f = id.toLower();
  if (f == "id_copy") ss->Copy();
  else if (f == "id_cut") ss->Cut();
  else if (f == "id_paste") ss->Paste();
  else if (f == "id_delete") ss->DeleteSelection();
  else if (handleSheetCommand(id)) return true;
  else if (f == "id_insertrow" || f == "id_deleterow") {
    InsertOrDeleteSelectedRows(*ss, f == "id_insertrow");
    // The row numbers took their own width again: the columns share the window anew.
    ResizeWorksheetWindow(this, *ss);
    // The row commands reset the results directly, without comparing the sheet before and after.
    ResetResults();
    // As the main window's row commands end on every sheet.
    CallHook(Hooks().showDataWorksheet);
  } else if (f == "id_exportworksheet") exportWorksheet();
  else if (f == "id_print") pressPrint();
  else return false;
  return true;
}

// ---------------------------------------------------------------- the sheet

void frmSemIntervalsWS::OnCellsChanged() {
  ResetResults();
  // The sheet being edited stays in front of the windows the reset reloaded.
  Refront();
}

// A reset is needed only when results exist; the project is marked modified in either case.
void frmSemIntervalsWS::ResetResults() {
  AnalysisState& st = State();
  if (VarsOf(st, variable_).lag.calculated) InitializeSemivariance(variable_, "LeaveTextBoxes");
  st.parametersChanged = true;
}

// The column grows to fit an entry and never shrinks here: 8 characters wide with a widest text of
// 11, it becomes 13. The window is fitted last, when the row header and column widths are settled.
void frmSemIntervalsWS::OnCellEdited(int row) {
  EndIntervalCellEdit(ss->sheet(), row);
  if (ss->ColumnWidthChars(1) < ss->WidestTextChars(1)) ss->SetColumnWidthChars(1, ss->WidestTextChars(1) + 2);
  SetRowHeaderWidth(*ss);
  ss->Refresh();
  ResizeWorksheetWindow(this, *ss);
}

// Compares whole sheets, so an action that ends with the same content costs no results. It does
// not mark the project modified; Clear may do that itself, and OK does it on closing.
void frmSemIntervalsWS::DiscardResultsIfChanged(const Sheet& before) {
  if (before == ss->sheet()) return;
  if (VarsOf(State(), variable_).lag.calculated) InitializeSemivariance(variable_, "LeaveTextBoxes");
  Refront();
}

// A reset can reach a hidden window; the test keeps it hidden.
void frmSemIntervalsWS::Refront() {
  if (!isShown()) return;
  ShowWindow();
}

// The copy belongs to one opening. Released here, it cannot bring back older bounds when the
// window is opened and cancelled again.
void frmSemIntervalsWS::CloseSheet() {
  cancelCopy_.Release();
  exitWindow();
}

// ---------------------------------------------------------------- window

void frmSemIntervalsWS::SetWindowCaption() {
  SetAnalysisWindowCaption(this, kIntervalCaption, VariableLetter(variable_));
}

// Tooltips are set again at each activation, so a changed preference takes effect without
// rebuilding the window.
void frmSemIntervalsWS::onActivated() {
  SetWindowCaption();
  SetTooltips();
}

void frmSemIntervalsWS::SetTooltips() {
  const bool on = State().preferences.ToolTips;
  cmdCancel->setToolTip(on ? " Close window without saving changes" : "");
  cmdClear->setToolTip(on ? " Clear table contents" : "");
  cmdExit->setToolTip(on ? " Close window" : "");
  cmdImport->setToolTip(on ? " Import file of interval locations" : "");
}

void frmSemIntervalsWS::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  ResizeWorksheetWindow(this, *ss);
}

void frmSemIntervalsWS::showEvent(QShowEvent* event) {
  // Taken before the base class handles the event, so it holds the bounds as they were before any
  // edit of this opening.
  cancelCopy_.TakeOnOpening(*ss);
  ChildWindow::showEvent(event);
}

bool frmSemIntervalsWS::eventFilter(QObject* watched, QEvent* event) {
  // Buttons get no mouse moves without a button held: their hints come with the pointer.
  if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) && !IsBusy()) {
    if (watched == ss->viewport()) SetStatusText("Lag class intervals; change column width in top row");
    else if (watched == cmdCancel) SetStatusText("Discard changes and close window");
    else if (watched == cmdClear) SetStatusText("Clear worksheet");
    else if (watched == cmdExit) SetStatusText("Close window");
    else if (watched == cmdImport) SetStatusText("Import text file with interval coordinates");
    else if (watched == this && PointerOnOwnBackground(watched, event)) SetStatusText("");
  }
  // The scroll waits for the release of the button that started the sort, and happens only when
  // the bounds column is out of view. The flag is cleared either way, so later clicks do not
  // scroll.
  if (watched == ss->viewport() && event->type() == QEvent::MouseButtonRelease && sortedOnLastColumn_) {
    if (!ss->IsColumnInView(1)) ss->ScrollCellToTop(1, 1);
    sortedOnLastColumn_ = false;
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
