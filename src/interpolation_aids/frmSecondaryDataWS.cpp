// The secondary-data worksheet window (see frmSecondaryDataWS.h).
#include "interpolation_aids/frmSecondaryDataWS.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "interpolation/secondary_grid.h"
#include "interpolation/secondary_slots.h"
#include "interpolation_aids/aids_windows_qt.h"
#include "interpolation_aids/secondary_sheet.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "shell/window_layouts_qt.h"
#include "worksheet/frmDataImport.h"

namespace zq {

namespace {

// Manages up to seven worksheet windows, one per purpose from 1 to 7, whose sheets live in the
// analysis state. Open makes a purpose current, builds its window when none is loaded, marks the
// slot defined and calls Prepare, which reveals the boxes that purpose uses and takes the copy for
// Cancel. Typing, Clear, Fill X,Y and Import work on the state's sheet itself, and the boxes write
// straight into the kriging and simulation settings. Unloading a window drops its sheet too.
// Windows and sheets are both indexed by purpose minus 1, so a purpose must be range-checked
// before it is used.
std::array<QPointer<frmSecondaryDataWS>, 7> g_windows;

std::shared_ptr<Sheet>& SlotSheet(int purpose) { return State().krgSecondaryData[purpose - 1]; }

const std::vector<AidsWorksheetWindow::ControlHint> kHints = {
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
  // Captures the setting by reference and the format by pointer, so both must outlive the box; the
  // settings passed in this file sit in the analysis state and the formats are literals.
  auto shown = [&setting, format] {
    return ToQt(*format ? FormatNumber(setting, format) : FormatGeneral(setting));
  };
  // The number is stored unrounded and the box is rewritten from the setting: 0.4567 with format
  // 0.000 is kept as 0.4567 and shown as 0.457. Text that is no number, or a number that accept
  // rejects, returns before the assignment.
  InstallTextEntry(box, {[box, &setting, accept, shown](const QString& text) {
                           const auto v = TextToNumber(FromQt(text));
                           if (!v || !accept(*v)) return EntryVerdict::Refuse();
                           setting = *v;
                           box->setText(shown());
                           return EntryVerdict::Accept();
                         },
                         shown, [&setting] { return ToQt(Sheet::FormatStored(setting)); }, EntryKeys::Real});
  // Qt emits textEdited for typing but not for setText, so Prepare and PutBackSettings can fill
  // the boxes without marking the project as modified through this connection. The flag goes up at
  // the first keystroke, even if the entry is refused later.
  QObject::connect(box, &QLineEdit::textEdited, box, [] { State().parametersChanged = true; });
}

// The purpose's sheet in the state, laid out anew when there is none (a project's is kept).
std::function<std::shared_ptr<Sheet>&()> PurposeSheet(int purpose) {
  AnalysisState& s = State();
  if (!SlotSheet(purpose))
    SlotSheet(purpose) = std::make_shared<Sheet>(
        NewSecondaryDataSheet(purpose, s.data2D, s.krgSettings.krigingType, SecondaryCellDecimals(s)));
  // The accessor looks the slot up at each call instead of holding the sheet, so it follows the
  // state when the sheet is replaced. After Unload it yields a null pointer until a new sheet is
  // made.
  return [purpose]() -> std::shared_ptr<Sheet>& { return SlotSheet(purpose); };
}

}  // namespace

frmSecondaryDataWS* frmSecondaryDataWS::Existing(int purpose) {
  if (purpose < 1 || purpose > 7) return nullptr;
  return g_windows[purpose - 1].data();
}

frmSecondaryDataWS* frmSecondaryDataWS::Open(int purpose) {
  if (purpose < 1 || purpose > 7) return nullptr;
  AnalysisState& s = State();
  // Set even when the window is already loaded, because the import reads this value to choose the
  // sheet it fills.
  s.krgSecondaryDataPurpose = purpose;
  const SecondaryDataSlot slot = SecondarySlot(s, purpose);
  // Jackknife data that are no longer defined (the kriging type changed the columns they
  // need) get a new sheet.
  if (purpose == kSecJackknife && Existing(purpose) && !*slot.defined) Unload(purpose);
  frmSecondaryDataWS* w = Existing(purpose);
  if (!w) {
    w = new frmSecondaryDataWS(purpose);
    g_windows[purpose - 1] = w;
    // The window is registered before it is shown, so Existing already finds it during events that
    // the showing causes. Prepare runs once per window, here; reopening a hidden window does not
    // prepare it again.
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
  // The entry is cleared before the window goes, so the destructor's identity test fails and it
  // leaves the slot alone. That matters if the window is destroyed after a new one for the same
  // purpose has put its sheet there.
  g_windows[purpose - 1] = nullptr;
  SlotSheet(purpose).reset();
  UnloadChildWindow(w);
}

// The sheet is obtained through the parameter because the base class is constructed before
// purpose_ has a value. Open has checked that the purpose is 1 to 7 before it gets here, and the
// slot lookup relies on that.
frmSecondaryDataWS::frmSecondaryDataWS(int purpose)
    : AidsWorksheetWindow("frmSecondaryDataWS", QSize(520, 460), PurposeSheet(purpose),
                          "Interpolate coordinates; change column width in top row", kHints),
      purpose_(purpose) {
  setTag(QString::number(purpose));
  setWindowTitle("Secondary Data");
  SetHelpContext(this, 6);
  ss->SetTypedKeys(EntryKeys::Real);
  ss->SetNumberSheet("the " + SecondaryDataCaption(purpose) + " worksheet");
  BuildControls();
  // A new window starts as Clear leaves it (its sheet was laid out empty, or is a project's).
  StartOnFirstValueCell();
  SetWindowCaption();
}

frmSecondaryDataWS::~frmSecondaryDataWS() {
  // Handles a window destroyed without Unload: it is still registered, so its entry and its sheet
  // are released here. A window that is no longer registered must not reset the slot, which may
  // hold a successor's sheet.
  if (purpose_ >= 1 && purpose_ <= 7 && g_windows[purpose_ - 1] == this) {
    g_windows[purpose_ - 1] = nullptr;
    SlotSheet(purpose_).reset();
  }
}

void frmSecondaryDataWS::BuildControls() {
  fraControl->setObjectName("fraControl");
  cmdClear = AddButton("cmdClear", "C&lear");
  cmdFillXY = AddButton("cmdFillXY", "&Fill X,Y");
  cmdImport = AddButton("cmdImport", "&Import");
  cmdCancel = AddButton("cmdCancel", "&Cancel");
  cmdExit = AddButton("cmdExit", "&OK");
  txtRegression = new QLineEdit(fraControl);
  txtRegression->setObjectName("txtRegression");
  lblRegression = new QLabel("r2 Covariate", fraControl);
  lblRegression->setObjectName("lblRegression");
  txtVarianceReductionFactor = new QLineEdit(fraControl);
  txtVarianceReductionFactor->setObjectName("txtVarianceReductionFactor");
  lblVarianceReductionFactor = new QLabel("Variance Reduction Factor", fraControl);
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

  QVBoxLayout* col = ControlColumn();
  col->addSpacing(12);
  col->addWidget(txtRegression, 0, Qt::AlignHCenter);
  col->addWidget(lblRegression, 0, Qt::AlignHCenter);
  col->addWidget(txtVarianceReductionFactor, 0, Qt::AlignHCenter);
  col->addWidget(lblVarianceReductionFactor, 0, Qt::AlignHCenter);
  col->addWidget(pnlBlockSize);
  col->addStretch(1);
  lblVarianceReductionFactor->setAlignment(Qt::AlignCenter);
  // The boxes are created for every purpose and start hidden; Prepare shows those of the covariate
  // or grid-point purpose. InstallBoxes and the tab order can therefore use them without a null
  // test.
  for (QWidget* w : {static_cast<QWidget*>(txtRegression), static_cast<QWidget*>(lblRegression),
                     static_cast<QWidget*>(txtVarianceReductionFactor),
                     static_cast<QWidget*>(lblVarianceReductionFactor), static_cast<QWidget*>(pnlBlockSize)})
    w->setVisible(false);

  connect(cmdClear, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdClear_Click);
  connect(cmdFillXY, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdFillXY_Click);
  connect(cmdImport, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdImport_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdCancel_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmSecondaryDataWS::cmdExit_Click);

  // The signal delivers column then row, while SecondaryCellEdited takes row then column. It runs
  // before Refresh so that whatever it changes in the sheet is drawn. The signal's flag is
  // ignored, so each reported edit marks the project as modified.
  connect(ss, &Worksheet::cellEdited, this, [this](int col, int row, bool) {
    SecondaryCellEdited(ss->sheet(), row, col);
    ss->Refresh();
    State().parametersChanged = true;
    WidenToText(col);
  });
  WatchControls();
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

// Each box is bound to a field of the global state, so an accepted entry takes effect at once and
// does not wait for OK; PutBackSettings is what undoes it. The four are bound whatever the
// purpose.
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
  // Drops any mark set while the boxes were being filled: an unmodified project stays unmodified,
  // and one that was already modified stays so.
  s.parametersChanged = changed;
  cmdFillXY->setEnabled(IsGridPurpose(purpose_));
  SetRowHeaderWidth(*ss);
  ResizeWorksheetWindow(this, *ss);
  // Preparing belongs to the opening: Cancel's copy holds the settings as it left them (an
  // unset variance reduction factor is 1.0 from here on).
  TakeCancelCopy();
}

void frmSecondaryDataWS::KeepSettings() {
  const AnalysisState& s = State();
  regression_ = s.simSettings.colocatedCorrelation;
  varianceReduction_ = s.simSettings.varianceReductionFactor;
  blockX_ = s.krgSettings.blockSizeX;
  blockY_ = s.krgSettings.blockSizeY;
}

// The settings go back first and the boxes in use are then rewritten from the same copies. Both
// steps are needed: setText stores nothing, and without it a box would go on showing the cancelled
// value.
void frmSecondaryDataWS::PutBackSettings() {
  AnalysisState& s = State();
  s.simSettings.colocatedCorrelation = regression_;
  s.simSettings.varianceReductionFactor = varianceReduction_;
  s.krgSettings.blockSizeX = blockX_;
  s.krgSettings.blockSizeY = blockY_;
  if (purpose_ == kSecCovariate) {
    txtRegression->setText(ToQt(RegressionBoxText(regression_)));
    // Plain formatting is enough here, because the copy was taken after Prepare had settled an
    // unset factor; a factor of 1 shows as 1.000.
    txtVarianceReductionFactor->setText(ToQt(FormatNumber(varianceReduction_, "0.000")));
  } else if (purpose_ == kSecGridPoints) {
    txtBlockSizeX->setText(ToQt(FormatGeneral(blockX_)));
    txtBlockSizeY->setText(ToQt(FormatGeneral(blockY_)));
  }
}

void frmSecondaryDataWS::cmdClear_Click() {
  State().cancelFlag = false;
  ClearSecondaryDataSheet(ss->sheet(), SecondaryCellDecimals(State()));
  ss->Refresh();
  StartOnFirstValueCell();
}

void frmSecondaryDataWS::StartOnFirstValueCell() {
  // Row comes first, then column. Five columns give min(3, 5) = 3 and two give min(3, 2) = 2, so a
  // narrow sheet does not get an active cell beyond its last column.
  ss->SetActiveCell(1, std::min(3, ss->sheet().ColumnCount()));
  ss->SetFirstVisible(1, 1);
}

void frmSecondaryDataWS::cmdFillXY_Click() {
  AnalysisState& s = State();
  const bool changed = s.parametersChanged;
  // When the fill reports failure, the method ends here and the view is neither refreshed nor
  // resized.
  if (!FillSecondaryXY(ss->sheet(), s.krgSettings, s.preferences, s.data2D, FillXYDecimals(s))) return;
  s.parametersChanged = changed;  // filling the coordinates is no change of the project
  ss->Refresh();
  SetRowHeaderWidth(*ss);
  ResizeWorksheetWindow(this, *ss);
}

void frmSecondaryDataWS::cmdImport_Click() {
  // The import fills this window's sheet whichever Define button was pressed last: the
  // purpose the import reads is the window's own, set again here, so that Import in a window
  // brought to the front from the Window menu never lands in another purpose's sheet.
  State().krgSecondaryDataPurpose = purpose_;
  SelectImportFile(2);
  ss->Refresh();
  for (int c = 1; c <= ss->sheet().ColumnCount(); ++c) FitWorksheetColumnWidth(*ss, c);
  SetRowHeaderWidth(*ss);
  ResizeWorksheetWindow(this, *ss);
  ShowWindow();
}

bool frmSecondaryDataWS::pressPrint() {
  PrintSheet(SecondaryPrintHeader(State().wsDataTitle));
  return true;
}

void frmSecondaryDataWS::SetWindowCaption() {
  // Each window is named by its own purpose, not by the last Define pressed: with several of
  // these windows open, every caption says which sheet it is.
  const std::string caption = SecondaryDataCaption(purpose_);
  // An empty caption leaves the title as it was, at first the constructor's "Secondary Data".
  if (!caption.empty()) SetAnalysisWindowCaption(this, caption, "");
}

// Prepare judges the button by purpose alone; this adds the test for a grid, where missingMarker
// in requestedXMin means none is defined. Doing it at each activation picks up a grid that was
// defined or removed while another window was in front.
void frmSecondaryDataWS::onActivated() {
  // Fill X,Y serves the grid purposes while the interpolation grid is defined.
  cmdFillXY->setEnabled(IsGridPurpose(purpose_) && State().krgSettings.requestedXMin != missingMarker);
  AidsWorksheetWindow::onActivated();
}

}  // namespace zq
