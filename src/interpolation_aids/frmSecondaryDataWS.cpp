// The secondary-data worksheet window (see frmSecondaryDataWS.h).
#include "interpolation_aids/frmSecondaryDataWS.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "interpolation/secondary_grid.h"
#include "interpolation/secondary_slots.h"
#include "interpolation_aids/aids_windows_qt.h"
#include "interpolation_aids/secondary_sheet.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"
#include "worksheet/frmDataImport.h"

namespace zq {

namespace {

std::array<QPointer<frmSecondaryDataWS>, 7> g_windows;

std::shared_ptr<Sheet>& SlotSheet(int purpose) { return State().krgSecondaryData[purpose - 1]; }

struct Hint {
  const char* name;
  const char* hint;  // status line ("" none)
  const char* tip;   // tool tip with the ToolTips preference
};
constexpr Hint kHints[] = {
    {"cmdClear", "Clear worksheet", " Clear table contents"},
    {"cmdFillXY", "", " Fill x,y columns with interpolate locations"},
    {"cmdImport", "Import text file with secondary data", " Import file with secondary data"},
    {"cmdCancel", "Discard changes and close window", " Close window without saving changes"},
    {"cmdExit", "Close window", " Close window"},
    {"txtRegression",
     "Regression coefficient for regression of primary variate vs. covariate; must be between 0 and 1.0",
     " Regression coefficient for collocated data"},
    {"txtVarianceReductionFactor", "Variance reduction factor if needed (0 - 1.0; usually set to 1.0)",
     " Variance reduction factor (0-1, default=1)"},
    {"txtBlockSizeX", "Size of interpolation grid box in X direction (if Block Kriging)",
     " Size of interpolation grid box in X direction (if Block Kriging)"},
    {"txtBlockSizeY", "Size of interpolation grid box in Y direction (if Block Kriging)",
     " Size of interpolation grid box in Y direction (if Block Kriging)"},
};

// A box of one setting: accepted entries are stored and shown in `format` (empty: general
// number format); anything else leaves the setting as it was.
void InstallSettingBox(QLineEdit* box, double& setting, bool (*accept)(double), const char* format) {
  auto shown = [&setting, format] {
    return ToQt(*format ? FormatNumber(setting, format) : FormatGeneral(setting));
  };
  InstallTextEntry(box, {[box, &setting, accept, shown](const QString& text) {
                           const auto v = TextToNumber(FromQt(text));
                           if (!v || !accept(*v)) return EntryVerdict::Refuse();
                           setting = *v;
                           box->setText(shown());
                           return EntryVerdict::Accept();
                         },
                         shown, [&setting] { return ToQt(Sheet::FormatStored(setting)); }, EntryKeys::Real});
  QObject::connect(box, &QLineEdit::textChanged, box, [] { State().parametersChanged = true; });
}

}  // namespace

frmSecondaryDataWS* frmSecondaryDataWS::Existing(int purpose) {
  if (purpose < 1 || purpose > 7) return nullptr;
  return g_windows[purpose - 1].data();
}

frmSecondaryDataWS* frmSecondaryDataWS::Open(int purpose) {
  if (purpose < 1 || purpose > 7) return nullptr;
  AnalysisState& s = State();
  s.krgSecondaryDataPurpose = purpose;
  const SecondaryDataSlot slot = SecondarySlot(s, purpose);
  // Jackknife data that are no longer defined (the kriging type changed the columns they
  // need) get a new sheet.
  if (purpose == kSecJackknife && Existing(purpose) && !*slot.defined) Unload(purpose);
  frmSecondaryDataWS* w = Existing(purpose);
  if (!w) {
    w = new frmSecondaryDataWS(purpose);
    g_windows[purpose - 1] = w;
    w->ShowWindow();
    *slot.defined = true;
    w->Prepare();
  }
  w->ShowWindow();
  return w;
}

void frmSecondaryDataWS::Unload(int purpose) {
  if (purpose < 1 || purpose > 7) return;
  frmSecondaryDataWS* w = g_windows[purpose - 1].data();
  g_windows[purpose - 1] = nullptr;
  SlotSheet(purpose).reset();
  UnloadChildWindow(w);
}

frmSecondaryDataWS::frmSecondaryDataWS(int purpose) : ChildWindow("frmSecondaryDataWS"), purpose_(purpose) {
  setTag(QString::number(purpose));
  setWindowTitle("Secondary Data");
  setProperty("helpContextId", 6);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  resize(500, 420);
  AnalysisState& s = State();
  // The sheet of the purpose: one kept in the state (a project's) is shown as it is.
  if (!SlotSheet(purpose))
    SlotSheet(purpose) = std::make_shared<Sheet>(NewSecondaryDataSheet(
        purpose, s.data2D, s.krgSettings.krigingType, SecondaryCellDecimals(s)));
  BuildControls();
  activation_ = new FreshActivation(this);
  SetWindowCaption();
}

frmSecondaryDataWS::~frmSecondaryDataWS() {
  if (purpose_ >= 1 && purpose_ <= 7 && g_windows[purpose_ - 1] == this) {
    g_windows[purpose_ - 1] = nullptr;
    SlotSheet(purpose_).reset();
  }
}

void frmSecondaryDataWS::BuildControls() {
  ss = new Worksheet(this);
  ss->setObjectName("ss");
  ss->setProperty("zqSheet", "editable");
  SetupEditableWorksheet(*ss);
  const int p = purpose_;
  ss->BindSheet([p]() -> std::shared_ptr<Sheet>& { return SlotSheet(p); });
  ss->ApplyColumnWidths();
  ss->SetTipProvider([](int, int) { return QString(); });

  fraControl = new QWidget(this);
  fraControl->setObjectName("fraControl");
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, fraControl);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  cmdClear = button("cmdClear", "C&lear");
  cmdFillXY = button("cmdFillXY", "&Fill X,Y");
  cmdImport = button("cmdImport", "&Import");
  cmdCancel = button("cmdCancel", "&Cancel");
  cmdExit = button("cmdExit", "&OK");
  txtRegression = new QLineEdit(fraControl);
  txtRegression->setObjectName("txtRegression");
  lblRegression = new QLabel("r2 Covariate", fraControl);
  lblRegression->setObjectName("lblRegression");
  txtVarianceReductionFactor = new QLineEdit(fraControl);
  txtVarianceReductionFactor->setObjectName("txtVarianceReductionFactor");
  lblVarianceReductionFactor = new QLabel("Variance Reduction\nFactor", fraControl);
  lblVarianceReductionFactor->setObjectName("lblVarianceReductionFactor");
  pnlBlockSize = new QGroupBox("Block Size", fraControl);
  pnlBlockSize->setObjectName("pnlBlockSize");
  txtBlockSizeX = new QLineEdit("64", pnlBlockSize);
  txtBlockSizeX->setObjectName("txtBlockSizeX");
  txtBlockSizeY = new QLineEdit("64", pnlBlockSize);
  txtBlockSizeY->setObjectName("txtBlockSizeY");
  auto* block = new QGridLayout(pnlBlockSize);
  block->addWidget(new QLabel("X", pnlBlockSize), 0, 0);
  block->addWidget(txtBlockSizeX, 0, 1);
  block->addWidget(new QLabel("Y", pnlBlockSize), 1, 0);
  block->addWidget(txtBlockSizeY, 1, 1);
  for (QLineEdit* box : {txtRegression, txtVarianceReductionFactor, txtBlockSizeX, txtBlockSizeY}) {
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(70);
  }

  auto* col = new QVBoxLayout(fraControl);
  col->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {cmdClear, cmdFillXY, cmdImport, cmdCancel, cmdExit}) col->addWidget(b);
  col->addSpacing(12);
  col->addWidget(txtRegression, 0, Qt::AlignHCenter);
  col->addWidget(lblRegression, 0, Qt::AlignHCenter);
  col->addWidget(txtVarianceReductionFactor, 0, Qt::AlignHCenter);
  col->addWidget(lblVarianceReductionFactor, 0, Qt::AlignHCenter);
  col->addWidget(pnlBlockSize);
  col->addStretch(1);
  lblVarianceReductionFactor->setAlignment(Qt::AlignCenter);
  for (QWidget* w : {static_cast<QWidget*>(txtRegression), static_cast<QWidget*>(lblRegression),
                     static_cast<QWidget*>(txtVarianceReductionFactor),
                     static_cast<QWidget*>(lblVarianceReductionFactor), static_cast<QWidget*>(pnlBlockSize)})
    w->setVisible(false);

  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(4, 4, 4, 4);
  h->addWidget(ss, 1);
  h->addWidget(fraControl);

  connect(cmdClear, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdClear_Click);
  connect(cmdFillXY, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdFillXY_Click);
  connect(cmdImport, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdImport_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdCancel_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdExit_Click);

  connect(ss, &Worksheet::cellEdited, this, [this](int col, int row, bool) {
    SecondaryCellEdited(ss->sheet(), row, col);
    ss->Refresh();
    State().parametersChanged = true;
    if (ss->ColumnWidthChars(col) < ss->WidestTextChars(col)) {
      ss->SetColumnWidthChars(col, ss->WidestTextChars(col) + 2);
      ResizeWorksheetWindow(this, *ss);
    }
  });
  connect(ss, &Worksheet::cellsChanged, this, [](int, int, int, int) { State().parametersChanged = true; });
  connect(ss, &Worksheet::columnWidthChanged, this, [this](int col) {
    FitWorksheetColumnWidth(*ss, col);
    ResizeWorksheetWindow(this, *ss);
  });
  connect(ss, &Worksheet::cellRightClicked, this, [this](int col, int row, QPoint pos) {
    if (row < 1 || IsBusy()) return;
    if (!ss->IsBlockSelected() && col >= 1) ss->SetActiveCell(row, col);
    if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(pos);
  });
  connect(ss, &Worksheet::focusChanged, this, [](bool in) { SetWorksheetToolsEnabled(in, false); });
  ss->viewport()->installEventFilter(this);
  ss->viewport()->setMouseTracking(true);
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && w != ss) {
      w->installEventFilter(this);
      w->setMouseTracking(true);
    }
  installEventFilter(this);
  setMouseTracking(true);
  InstallBoxes();
  setTabOrder(ss, cmdClear);
  setTabOrder(cmdClear, cmdFillXY);
  setTabOrder(cmdFillXY, cmdImport);
  setTabOrder(cmdImport, cmdCancel);
  setTabOrder(cmdCancel, cmdExit);
  setTabOrder(cmdExit, txtRegression);
  setTabOrder(txtRegression, txtVarianceReductionFactor);
  setTabOrder(txtVarianceReductionFactor, txtBlockSizeX);
  setTabOrder(txtBlockSizeX, txtBlockSizeY);
}

void frmSecondaryDataWS::InstallBoxes() {
  AnalysisState& s = State();
  InstallSettingBox(txtRegression, s.simSettings.colocatedCorrelation, AcceptSecondaryFraction, "0.000");
  InstallSettingBox(txtVarianceReductionFactor, s.simSettings.varianceReductionFactor, AcceptSecondaryFraction,
                    "0.000");
  InstallSettingBox(txtBlockSizeX, s.krgSettings.blockSizeX, AcceptBlockSize, "");
  InstallSettingBox(txtBlockSizeY, s.krgSettings.blockSizeY, AcceptBlockSize, "");
}

void frmSecondaryDataWS::Prepare() {
  AnalysisState& s = State();
  const bool changed = s.parametersChanged;  // preparing is no edit of the user's
  if (purpose_ == kSecCovariate) {
    txtRegression->setText(ToQt(RegressionBoxText(s.simSettings.colocatedCorrelation)));
    txtVarianceReductionFactor->setText(ToQt(VarianceReductionBoxText(s.simSettings.varianceReductionFactor)));
    for (QWidget* w : {static_cast<QWidget*>(txtRegression), static_cast<QWidget*>(lblRegression),
                       static_cast<QWidget*>(txtVarianceReductionFactor),
                       static_cast<QWidget*>(lblVarianceReductionFactor)})
      w->setVisible(true);
  } else if (purpose_ == kSecGridPoints) {
    txtBlockSizeX->setText(ToQt(BlockSizeBoxText(s.krgSettings.blockSizeX, s.preferences.fmtX)));
    txtBlockSizeY->setText(ToQt(BlockSizeBoxText(s.krgSettings.blockSizeY, s.preferences.fmtX)));
    pnlBlockSize->setVisible(true);
  }
  s.parametersChanged = changed;
  cmdFillXY->setEnabled(IsGridPurpose(purpose_));
  SetRowHeaderWidth(*ss);
  ResizeWorksheetWindow(this, *ss);
}

void frmSecondaryDataWS::TakeSnapshot() {
  const AnalysisState& s = State();
  snapshot_.taken = true;
  snapshot_.sheet = ss->sheet();
  snapshot_.regression = s.simSettings.colocatedCorrelation;
  snapshot_.varianceReduction = s.simSettings.varianceReductionFactor;
  snapshot_.blockX = s.krgSettings.blockSizeX;
  snapshot_.blockY = s.krgSettings.blockSizeY;
}

void frmSecondaryDataWS::cmdClear_Click() {
  State().cancelFlag = false;
  ClearSecondaryDataSheet(ss->sheet(), SecondaryCellDecimals(State()));
  ss->Refresh();
  ss->SetActiveCell(1, std::min(3, ss->sheet().ColumnCount()));
  ss->SetFirstVisible(1, 1);
}

void frmSecondaryDataWS::cmdFillXY_Click() {
  AnalysisState& s = State();
  const bool changed = s.parametersChanged;
  if (!FillSecondaryXY(ss->sheet(), s.krgSettings, s.preferences, s.data2D, SecondaryCellDecimals(s))) return;
  s.parametersChanged = changed;  // filling the coordinates is no change of the project
  ss->Refresh();
  SetRowHeaderWidth(*ss);
  ResizeWorksheetWindow(this, *ss);
}

void frmSecondaryDataWS::cmdImport_Click() {
  State().krgSecondaryDataPurpose = purpose_;
  SelectImportFile(2);
  ss->Refresh();
  for (int c = 1; c <= ss->sheet().ColumnCount(); ++c) FitWorksheetColumnWidth(*ss, c);
  SetRowHeaderWidth(*ss);
  ResizeWorksheetWindow(this, *ss);
  ShowWindow();
}

void frmSecondaryDataWS::cmdCancel_Click() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  if (snapshot_.taken) {
    ss->sheet() = snapshot_.sheet;
    ss->Refresh();
    s.simSettings.colocatedCorrelation = snapshot_.regression;
    s.simSettings.varianceReductionFactor = snapshot_.varianceReduction;
    s.krgSettings.blockSizeX = snapshot_.blockX;
    s.krgSettings.blockSizeY = snapshot_.blockY;
    if (purpose_ == kSecCovariate) {
      txtRegression->setText(ToQt(RegressionBoxText(snapshot_.regression)));
      txtVarianceReductionFactor->setText(ToQt(FormatNumber(snapshot_.varianceReduction, "0.000")));
    } else if (purpose_ == kSecGridPoints) {
      txtBlockSizeX->setText(ToQt(FormatGeneral(snapshot_.blockX)));
      txtBlockSizeY->setText(ToQt(FormatGeneral(snapshot_.blockY)));
    }
  }
  cmdExit_Click();
}

void frmSecondaryDataWS::cmdExit_Click() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  SetBusy(true);
  activation_->Forget();
  snapshot_.taken = false;
  exitWindow();
  s.parametersChanged = true;
  SetBusy(false);
  BringKrigingWindowToFront();
}

bool frmSecondaryDataWS::pressPrint() {
  State().cancelFlag = false;
  ss->printHeader = SecondaryPrintHeader(State().wsDataTitle);
  PrintWorksheet(*ss, this);
  ShowWindow();
  return true;
}

bool frmSecondaryDataWS::handleCommand(const QString& id) {
  const QString f = id.toLower();
  QWidget* focus = QApplication::focusWidget();
  const bool boxFocused = qobject_cast<QLineEdit*>(focus) && isAncestorOf(focus);
  if ((f == "id_cut" || f == "id_copy" || f == "id_paste" || f == "id_delete") && boxFocused)
    return ChildWindow::handleCommand(id);
  if (f == "id_copy") ss->Copy();
  else if (f == "id_cut") ss->Cut();
  else if (f == "id_paste") ss->Paste();
  else if (f == "id_delete") ss->DeleteSelection();
  else if (f == "id_sort") return true;  // the rows are nodes or points in their order: no sorting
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
  } else if (f == "id_exportworksheet") ExportWorksheet(*ss, this, -1);
  else if (f == "id_print") pressPrint();
  else return false;
  return true;
}

void frmSecondaryDataWS::SetWindowCaption() {
  const std::string caption = SecondaryDataCaption(purpose_);
  if (!caption.empty()) SetAnalysisWindowCaption(this, caption, "");
}

void frmSecondaryDataWS::onActivated() {
  SetWindowCaption();
  const bool tips = State().preferences.ToolTips;
  for (const Hint& h : kHints)
    if (auto* w = findChild<QWidget*>(h.name)) w->setToolTip(tips ? QString(h.tip) : QString());
  // Fill X,Y serves the grid purposes while the interpolation grid is defined.
  cmdFillXY->setEnabled(IsGridPurpose(purpose_) && State().krgSettings.requestedXMin != missingMarker);
  if (activation_->Take()) TakeSnapshot();
}

void frmSecondaryDataWS::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  ResizeWorksheetWindow(this, *ss);
  // The columns share the sheet's width: none lies left of the view.
  ss->SetFirstVisible(-1, 1);
}

void frmSecondaryDataWS::placeDefault() {
  if (QMdiSubWindow* sub = subWindow()) sub->resize(QSize(520, 460).boundedTo(sub->mdiArea()->size()));
  ChildWindow::placeDefault();
}

bool frmSecondaryDataWS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ss->viewport()) {
    if (event->type() == QEvent::MouseMove && !IsBusy())
      SetStatusText("Interpolate coordinates; change column width in top row");
  } else if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    if (watched == this || watched == fraControl) {
      SetStatusText("");
    } else {
      for (const Hint& h : kHints)
        if (watched->objectName() == h.name && *h.hint) SetStatusText(h.hint);
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
