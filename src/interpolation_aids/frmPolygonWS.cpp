// The polygon outline worksheet window (see frmPolygonWS.h).
#include "interpolation_aids/frmPolygonWS.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

namespace {

QPointer<frmPolygonWS> g_window;

std::shared_ptr<Sheet>& PolygonSheet() { return State().polygonOutlineSheet; }

struct Hint {
  const char* name;
  const char* hint;
  const char* tip;
};
constexpr Hint kHints[] = {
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

frmPolygonWS::frmPolygonWS() : ChildWindow("frmPolygonWS") {
  setWindowTitle("Define Polygon Outlines");
  setProperty("helpContextId", 162);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  resize(430, 420);
  // A sheet kept in the state (a project's) is shown as it is; a new one starts cleared.
  if (!PolygonSheet()) PolygonSheet() = std::make_shared<Sheet>(NewPolygonSheet(SecondaryCellDecimals(State())));
  BuildControls();
  // Loading clears the sheet: the project is modified.
  State().parametersChanged = true;
  activation_ = new FreshActivation(this);
  SetWindowCaption();
}

frmPolygonWS::~frmPolygonWS() {
  if (g_window == this) {
    g_window = nullptr;
    PolygonSheet().reset();
  }
}

void frmPolygonWS::BuildControls() {
  ss = new Worksheet(this);
  ss->setObjectName("ss");
  ss->setProperty("zqSheet", "editable");
  SetupEditableWorksheet(*ss);
  ss->BindSheet([]() -> std::shared_ptr<Sheet>& { return PolygonSheet(); });
  ss->ApplyColumnWidths();
  ss->SetTipProvider([](int, int) { return QString(); });

  fraControls = new QWidget(this);
  fraControls->setObjectName("fraControls");
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, fraControls);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  cmdClear = button("cmdClear", "C&lear");
  cmdImport = button("cmdImport", "&Import");
  cmdView = button("cmdView", "&Map");
  cmdCancel = button("cmdCancel", "&Cancel");
  cmdExit = button("cmdExit", "&OK");
  auto* col = new QVBoxLayout(fraControls);
  col->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {cmdClear, cmdImport, cmdView, cmdCancel, cmdExit}) col->addWidget(b);
  col->addStretch(1);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(4, 4, 4, 4);
  h->addWidget(ss, 1);
  h->addWidget(fraControls);

  connect(cmdClear, &QPushButton::clicked, this, &frmPolygonWS::cmdClear_Click);
  connect(cmdImport, &QPushButton::clicked, this, &frmPolygonWS::cmdImport_Click);
  connect(cmdView, &QPushButton::clicked, this, &frmPolygonWS::cmdView_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmPolygonWS::cmdCancel_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmPolygonWS::cmdExit_Click);

  connect(ss, &Worksheet::cellEdited, this, [this](int col, int row, bool) {
    const std::string refusal = CheckPolygonEntry(ss->sheet(), row, col);
    ss->Refresh();
    if (!refusal.empty()) MsgBox(refusal, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    if (ss->ColumnWidthChars(col) < ss->WidestTextChars(col)) {
      ss->SetColumnWidthChars(col, ss->WidestTextChars(col) + 2);
      ResizeWorksheetWindow(this, *ss);
    }
  });
  connect(ss, &Worksheet::cellsChanged, this, [this](int, int, int, int) {
    State().parametersChanged = true;
    // After the entry check of a typed cell has run (it follows this notification).
    if (!mapRedrawPending_) {
      mapRedrawPending_ = true;
      QTimer::singleShot(0, this, [this] {
        mapRedrawPending_ = false;
        RedrawOpenMap();
      });
    }
  });
  connect(ss, &Worksheet::columnWidthChanged, this, [this](int col) {
    FitWorksheetColumnWidth(*ss, col);
    ResizeWorksheetWindow(this, *ss);
  });
  connect(ss, &Worksheet::cellRightClicked, this, [this](int col, int row, QPoint pos) {
    if (IsBusy()) return;
    if (!ss->IsBlockSelected() && col >= 1 && row >= 1) ss->SetActiveCell(row, col);
    if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(pos);
  });
  connect(ss, &Worksheet::focusChanged, this, [](bool in) { SetWorksheetToolsEnabled(in, false); });
  ss->viewport()->installEventFilter(this);
  ss->viewport()->setMouseTracking(true);
  for (QPushButton* b : {cmdClear, cmdImport, cmdView, cmdCancel, cmdExit}) b->installEventFilter(this);
  fraControls->installEventFilter(this);
  fraControls->setMouseTracking(true);
  installEventFilter(this);
  setMouseTracking(true);
  setTabOrder(ss, cmdClear);
  setTabOrder(cmdClear, cmdImport);
  setTabOrder(cmdImport, cmdView);
  setTabOrder(cmdView, cmdCancel);
  setTabOrder(cmdCancel, cmdExit);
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

void frmPolygonWS::cmdCancel_Click() {
  State().cancelFlag = false;
  if (snapshotTaken_) {
    ss->sheet() = snapshot_;
    ss->Refresh();
  }
  cmdExit_Click();
}

void frmPolygonWS::cmdExit_Click() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  SetBusy(true);
  frmPolygonMap::Unload();
  activation_->Forget();
  snapshotTaken_ = false;
  exitWindow();
  s.parametersChanged = true;
  SetBusy(false);
  BringKrigingWindowToFront();
}

bool frmPolygonWS::pressPrint() {
  State().cancelFlag = false;
  ss->printHeader = PolygonPrintHeader(State().wsDataTitle);
  PrintWorksheet(*ss, this);
  ShowWindow();
  return true;
}

bool frmPolygonWS::handleCommand(const QString& id) {
  const QString f = id.toLower();
  if (f == "id_copy") ss->Copy();
  else if (f == "id_cut") ss->Cut();
  else if (f == "id_paste") ss->Paste();
  else if (f == "id_delete") ss->DeleteSelection();
  else if (f == "id_sort") return true;  // the rows of an outline are in drawing order: no sorting
  else if (f == "id_increasedecimals" || f == "id_decreasedecimals") {
    if (ChangeSelectedColumnDecimals(*ss, f == "id_increasedecimals" ? 1 : -1)) ResizeWorksheetWindow(this, *ss);
  } else if (f == "id_selectrow") ss->SelectRows();
  else if (f == "id_selectcolumn") ss->SelectColumns();
  else if (f == "id_selectall") ss->SelectBlock(-1, -1, -1, -1);
  else if (f == "id_insertrow" || f == "id_deleterow") {
    const SheetRange b = ss->SelectedBlock();
    const int count = std::max(1, b.row2 - b.row1 + 1);
    if (f == "id_insertrow") ss->sheet().InsertRows(b.row1, count);
    else ss->sheet().DeleteRows(b.row1, count);
    ss->Refresh();
    State().parametersChanged = true;
    RedrawOpenMap();
  } else if (f == "id_exportworksheet") ExportWorksheet(*ss, this, -1);
  else if (f == "id_print") pressPrint();
  else return false;
  return true;
}

void frmPolygonWS::SetWindowCaption() { SetAnalysisWindowCaption(this, "Define Polygon Outlines", "Z"); }

void frmPolygonWS::onActivated() {
  SetWindowCaption();
  const bool tips = State().preferences.ToolTips;
  for (const Hint& h : kHints)
    if (auto* w = findChild<QWidget*>(h.name)) w->setToolTip(tips ? QString(h.tip) : QString());
  if (activation_->Take()) {
    snapshot_ = ss->sheet();
    snapshotTaken_ = true;
  }
}

void frmPolygonWS::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  ResizeWorksheetWindow(this, *ss);
  ss->SetFirstVisible(-1, 1);
}

void frmPolygonWS::placeDefault() {
  if (QMdiSubWindow* sub = subWindow()) sub->resize(QSize(440, 460).boundedTo(sub->mdiArea()->size()));
  ChildWindow::placeDefault();
}

bool frmPolygonWS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ss->viewport()) {
    if (event->type() == QEvent::MouseMove && !IsBusy())
      SetStatusText("Polygon coordinates; change column width in top row");
  } else if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    if (watched == this || watched == fraControls) {
      SetStatusText("");
    } else {
      for (const Hint& h : kHints)
        if (watched->objectName() == h.name) SetStatusText(h.hint);
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
