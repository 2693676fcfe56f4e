// The data worksheet window: controls, buttons, the filter switch, the description and the
// window's life (see frmDataWS.h). The edit and row/column commands are in
// frmDataWSCommands.cpp.
#include "worksheet/frmDataWS.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <algorithm>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/worksheet_helpers.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_output.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/frmVBView.h"
#include "shell/project_hooks.h"
#include "platform/dialog_runner_qt.h"
#include "platform/text_entry_qt.h"
#include "worksheet/frmDataWSAssign.h"
#include "worksheet/frmFilter.h"
#include "worksheet/worksheet_commands.h"

namespace zq {

namespace {

// The one place that holds the current worksheet window. QPointer becomes null by itself when the
// window is destroyed, so Instance can create a new one and Existing does not return a dangling
// pointer.
QPointer<frmDataWS>& TheWindow() {
  static QPointer<frmDataWS> window;
  return window;
}

// The text colour of the Rebuild button while the arrays are out of date. RebuildLooksOutOfDate
// compares with it, so both must use this constant.
const QColor kOutOfDate(255, 0, 255);

}  // namespace

frmDataWS::frmDataWS(QWidget* parent) : ChildWindow("frmDataWS", parent) {
  setWindowTitle("Data Worksheet");
  // Registered before BuildControls, so that code running during the construction already finds
  // this window through Existing. A second window built while the first lives does not replace it.
  if (!TheWindow()) TheWindow() = this;
  SetHelpContext(this, 28);
  BuildControls();
}

frmDataWS::~frmDataWS() = default;

// Creates the window on the first call, or again after it was destroyed. Use Existing where a
// window must not come into being as a side effect; that one can return null.
frmDataWS* frmDataWS::Instance() {
  auto& w = TheWindow();
  if (!w) w = new frmDataWS;
  return w;
}

frmDataWS* frmDataWS::Existing() { return TheWindow(); }

// Runs once, from the constructor. The sheet is reset and set up before the signals are connected,
// so this first filling does not mark the parameters as changed.
void frmDataWS::BuildControls() {
  const QFont base = font();

  pnlFile = new QFrame(this);
  pnlFile->setObjectName("pnlFile");
  pnlFile->setFrameShape(QFrame::StyledPanel);
  lblFile = new QLabel("Base Input File", pnlFile);
  QFont small = base;
  small.setPointSizeF(base.pointSizeF() * 0.9);
  lblFile->setFont(small);
  lblFile->setStyleSheet("color: palette(dark);");
  lblBaseInputFile = new QLabel(pnlFile);
  lblBaseInputFile->setObjectName("lblBaseInputFile");
  lblBaseInputFile->setMinimumWidth(260);
  QFont bold = base;
  bold.setBold(true);
  lblBaseInputFile->setFont(bold);
  auto* fileLayout = new QVBoxLayout(pnlFile);
  fileLayout->setContentsMargins(8, 4, 8, 4);
  fileLayout->setSpacing(1);
  fileLayout->addWidget(lblFile);
  fileLayout->addWidget(lblBaseInputFile);

  pnlCommands = new QFrame(this);
  pnlCommands->setObjectName("pnlCommands");
  pnlCommands->setFrameShape(QFrame::StyledPanel);
  cmdSelectFile = new QPushButton("&Import file...", pnlCommands);
  cmdRecalc = new QPushButton("&Rebuild", pnlCommands);
  chkFilterData = new QCheckBox(pnlCommands);
  cmdFilter = new QPushButton("&Filter....", pnlCommands);
  cmdClear = new QPushButton("&Clear", pnlCommands);
  cmdSelectFile->setObjectName("cmdSelectFile");
  cmdRecalc->setObjectName("cmdRecalc");
  chkFilterData->setObjectName("chkFilterData");
  cmdFilter->setObjectName("cmdFilter");
  cmdClear->setObjectName("cmdClear");
  for (QPushButton* b : {cmdSelectFile, cmdRecalc, cmdFilter, cmdClear}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(80);
  }
  auto* cmdLayout = new QGridLayout(pnlCommands);
  cmdLayout->setContentsMargins(6, 4, 6, 4);
  cmdLayout->setHorizontalSpacing(6);
  cmdLayout->setVerticalSpacing(3);
  auto* filterRow = new QHBoxLayout;
  filterRow->setSpacing(4);
  filterRow->addWidget(chkFilterData);
  filterRow->addWidget(cmdFilter, 1);
  cmdLayout->addWidget(cmdSelectFile, 0, 0);
  cmdLayout->addWidget(cmdRecalc, 0, 1);
  cmdLayout->addLayout(filterRow, 1, 0);
  cmdLayout->addWidget(cmdClear, 1, 1);

  lblDataTitle = new QLabel("Data Title / Description", this);
  txtHeader = new QPlainTextEdit(this);
  txtHeader->setObjectName("txtHeader");
  txtHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtHeader->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtHeader->setTabChangesFocus(true);  // Tab moves on to the sheet, as in every other box
  txtHeader->setFixedHeight(txtHeader->fontMetrics().lineSpacing() * 2 + 12);
  Label2 = new QLabel("Data Records", this);
  for (QLabel* l : {lblDataTitle, Label2}) l->setFont(bold);

  ssData = new Worksheet(this);
  ssData->setObjectName("ssData");
  ssData->setProperty("zqSheet", "editable");
  ssData->SetClipboardKeys(false);  // the window's own edit commands handle them
  ResetDataSheet(ssData->sheet());
  SetupDataWorksheet(*ssData);
  ssData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ssData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The preference is read at each request, so a change works at once, while the buttons wait for
  // SetTooltips. Ordinary data rows and columns below 1 get no tip.
  ssData->SetTipProvider([](int col, int row) -> QString {
    if (!State().preferences.ToolTips || col < 1) return {};
    if (row == 0) return " Sort column ";
    if (row == -999) return " Assign column ";
    if (row == -998) return " Name column ";
    return {};
  });

  cmdExit = new QPushButton("Exit", this);
  cmdPrint = new QPushButton("Print", this);
  cmdExit->setObjectName("cmdExit");
  cmdPrint->setObjectName("cmdPrint");
  // These two buttons stay hidden, but their handlers remain in use: pressPrint, for example,
  // calls cmdPrint_Click directly.
  cmdExit->hide();
  cmdPrint->hide();

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(pnlFile, 1);
  top->addWidget(pnlCommands, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(4);
  layout->addLayout(top);
  layout->addSpacing(4);
  layout->addWidget(lblDataTitle);
  layout->addWidget(txtHeader);
  layout->addSpacing(4);
  layout->addWidget(Label2);
  layout->addWidget(ssData, 1);

  // There is nothing to filter yet. The box is enabled when cells change, or by
  // ReformatDataWorksheet once there is data.
  chkFilterData->setEnabled(false);
  SetRebuildLook(false);
  resize(TwipsToPixels(this, 9480), TwipsToPixels(this, 6555));

  connect(cmdSelectFile, &QPushButton::clicked, this, &frmDataWS::cmdSelectFile_Click);
  connect(cmdRecalc, &QPushButton::clicked, this, &frmDataWS::cmdRecalc_Click);
  connect(cmdFilter, &QPushButton::clicked, this, &frmDataWS::cmdFilter_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmDataWS::cmdClear_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmDataWS::cmdPrint_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmDataWS::cmdExit_Click);
  // clicked is used and not toggled, so setChecked from code does not run the handler. Code that
  // wants the effect must call chkFilterData_Click itself, as cmdFilter_Click and
  // AssignDataColumns do.
  connect(chkFilterData, &QCheckBox::clicked, this, &frmDataWS::chkFilterData_Click);
  // The flag separates typing from text set by the program: only typing marks the parameters as
  // changed.
  connect(txtHeader, &QPlainTextEdit::textChanged, this, [this] {
    if (!settingDescription_) State().parametersChanged = true;
  });
  connect(ssData, &Worksheet::cellEdited, this, &frmDataWS::ssData_CellEdited);
  connect(ssData, &Worksheet::cellClicked, this, &frmDataWS::ssData_Click);
  connect(ssData, &Worksheet::cellRightClicked, this, &frmDataWS::ssData_RightClick);
  connect(ssData, &Worksheet::cellsChanged, this, [this](int, int, int, int) {
    State().parametersChanged = true;
    chkFilterData->setEnabled(true);
  });
  connect(ssData, &Worksheet::columnWidthChanged, this, [this](int col) { FitWorksheetColumnWidth(*ssData, col); });
  // The column and import tools follow the focus of the sheet. The graph value list is switched
  // off in both cases.
  connect(ssData, &Worksheet::focusChanged, this, [](bool has) {
    SetToolEnabled("ID_DeleteColumn", has);
    SetToolEnabled("ID_InsertColumn", has);
    SetToolEnabled("ID_ImportData", has);
    SetToolEnabled("ID_ListGraphValues", false);
  });

  for (QWidget* w : std::initializer_list<QWidget*>{this, pnlFile, pnlCommands, chkFilterData, cmdClear, cmdFilter,
                                                    cmdRecalc, cmdSelectFile, txtHeader, lblBaseInputFile, ssData,
                                                    ssData->viewport(), ssData->horizontalHeader()->viewport()})
    w->installEventFilter(this);
  // In a scrolling text box the mouse events go to the viewport and not to the box itself, so the
  // viewport needs the filter as well.
  txtHeader->viewport()->installEventFilter(this);
  // The window and its two panels clear the line on their own background.
  (new PointerHints(this))
      ->Control(chkFilterData, "Apply filter to data when building arrays")
      .Control(cmdClear, "Clear Data Worksheet of all data")
      .Control(cmdFilter, "Define data filter to exclude some worksheet data from analysis")
      .Control(cmdRecalc, "Rebuild data arrays from worksheet data")
      .Control(cmdSelectFile, "Import data from external file")
      .Control(txtHeader, "Enter or change descriptive header records")
      .Control(lblBaseInputFile, "Input file for initial worksheet values; use Import file command to specify")
      .Control(ssData, "Enter or change data values or click top row to change column assignments")
      .Area(this, "")
      .Area(pnlFile, "")
      .Area(pnlCommands, "");
  // Typed text reaches the state when the entry is committed, not at each key. Until then the
  // change handler above has only set parametersChanged.
  InstallTextEntry(txtHeader, {[this](const QString&) {
    CommitDescription();
    return EntryVerdict::Accept();
  }});
}

// Sets the look of the button only and leaves wsRebuildNeeded alone; callers keep the two in step.
// The normal colour comes from the application palette, because the button's own may still hold
// the out-of-date colour.
void frmDataWS::SetRebuildLook(bool rebuildNeeded) {
  cmdRecalc->setEnabled(rebuildNeeded);
  QPalette pal = cmdRecalc->palette();
  const QColor text = rebuildNeeded ? kOutOfDate : QApplication::palette().color(QPalette::ButtonText);
  pal.setColor(QPalette::Active, QPalette::ButtonText, text);
  pal.setColor(QPalette::Inactive, QPalette::ButtonText, text);
  cmdRecalc->setPalette(pal);
  QFont f = cmdRecalc->font();
  f.setBold(rebuildNeeded);
  cmdRecalc->setFont(f);
}

// Reads the state back from the button itself, so there is no second flag that could disagree with
// what the user sees.
bool frmDataWS::RebuildLooksOutOfDate() const {
  return cmdRecalc->isEnabled() && cmdRecalc->palette().color(QPalette::Active, QPalette::ButtonText) == kOutOfDate;
}

void frmDataWS::BringToFront() {
  if (frmTop::Instance()) ShowWindow();
  else raise();
}

void frmDataWS::DataChanged(bool bringToFront) {
  // MarkDataChanged must stay on the left of &&. The other way round, a call with bringToFront
  // false would skip it and the change would not be marked.
  if (MarkDataChanged() && bringToFront) BringToFront();
  SetRebuildLook(true);
}

// ---------------------------------------------------------------- interfaces

void frmDataWS::MakeCellMissing(const std::string& action, int row, int col) {
  Sheet& s = ssData->sheet();
  // A cell outside the columns of the sheet or above its first row is ignored without a message.
  // The row has no upper limit here.
  if (row < 1 || col < 1 || col > s.ColumnCount()) return;
  ssData->ClearBlockSelection();
  ssData->SetActiveCell(row, col);
  // "YES" in upper or lower case selects one form of the missing mark, and any other text the
  // other form.
  s.MarkCells(row, col, row, col, MissingMark(ToQt(action).compare("YES", Qt::CaseInsensitive) == 0));
  ssData->RefreshCells(row, col, row, col);
}

void frmDataWS::InitializeDataWorksheet() {
  SetStatusText("Initializing data worksheet; please wait....");
  SetBusy(true);
  try {
    // The state is reset first, because SetRebuildLook below reads wsRebuildNeeded from it.
    InitializeDataWorksheetState();
    SetBaseInputFile("");
    SetDescriptionText("");
    SetRebuildLook(State().wsRebuildNeeded);
    ssData->ClearBlockSelection();
    ResetDataSheet(ssData->sheet());
    SetupDataWorksheet(*ssData);
    ssData->SetSortIndicator(0, true);
    // Comes after the sheet has been emptied and set up, so that these steps do not count as
    // changes by the user and cmdExit_Click does not build because of them.
    ssData->ClearChangedByUser();
    chkFilterData->setChecked(false);
    chkFilterData->setEnabled(false);
    ssData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ssData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (QMdiSubWindow* sub = subWindow(); sub && sub->isMinimized()) sub->showNormal();
  } catch (const std::exception&) {
    // A failing step is passed over; the reset ends as always.
  }
  // Placed after the catch, so the busy state and the message are cleared even when a step has
  // thrown.
  SetBusy(false);
  SetStatusText("");
  State().parametersChanged = true;
}

void frmDataWS::AssignDataColumns() {
  auto& s = State();
  {
    // The inner block destroys the dialog before the rest runs, which may open a message or the
    // filter dialog.
    frmDataWSAssign dialog(*ssData, this);
    RunModalDialog(dialog);
  }
  SetRebuildLook(s.wsRebuildNeeded);
  // True if an assigned column still has the missing marker as its lower limit. Example: the
  // filter was set for X and Z, and Z2 has just been given a column; wsFilterZ2Min is still the
  // marker, so the user is asked to look at the filter again.
  const bool unsetFilter = (s.wsXField >= 1 && s.wsFilterXMin == missingMarker) ||
                           (s.wsYField >= 1 && s.wsFilterYMin == missingMarker) ||
                           (s.wsZField >= 1 && s.wsFilterZMin == missingMarker) ||
                           (s.wsZ2Field >= 1 && s.wsFilterZ2Min == missingMarker);
  if (chkFilterData->isChecked() && unsetFilter) {
    MsgBox(std::string("Your originally-assigned columns were filtered.  Please") +
               " recheck that filter values are correct.",
           titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    // cmdFilter_Click ends by clearing cancelFlag. Without this copy, a cancelled assignment would
    // look accepted and could start the rebuild below.
    const bool cancelled = s.cancelFlag;
    // The same three conditions that cmdFilter_Click demands, tested here so that the user does
    // not get its refusal on top of this message. If one fails, the filter is switched off
    // instead.
    if (ssData->sheet().LastDataRow() >= 3 && s.wsXField >= 1 && s.wsZField >= 1) {
      cmdFilter_Click();
    } else {
      chkFilterData->setChecked(false);
      chkFilterData_Click(false);
    }
    s.cancelFlag = cancelled;  // the assignment dialog's answer decides the rebuild below
  }
  // The arrays are rebuilt unasked only if the assignment was accepted, a rebuild is due, the
  // preference wants it and both X and Z have a column. Otherwise the marked Rebuild button is the
  // reminder.
  if (!s.cancelFlag && s.wsRebuildNeeded && s.wsRebuildOnReassign && s.wsXField >= 1 && s.wsZField >= 1)
    cmdRecalc_Click();
  s.cancelFlag = false;
}

// ---------------------------------------------------------------- buttons

void frmDataWS::cmdSelectFile_Click() {
  // A registered import handler takes the place of the simple text import below. If no file is
  // chosen there, the sheet and the state stay as they are.
  if (ImportHandler()) {
    ImportHandler()();
  } else {
    FileDialogRequest r;
    r.title = "Import Data";
    r.filter = "Text files (*.txt;*.dat;*.prn;*.csv)|*.txt;*.dat;*.prn;*.csv|All files (*.*)|*.*";
    r.filterIndex = 1;
    if (const auto chosen = Services::FileDialogs().OpenFile(r)) {
      if (LoadTextFile(chosen->fileName)) State().parametersChanged = true;
    }
  }
  BringToFront();
}

// Returns a reference, so that other code can install the handler by assignment. It is one handler
// for the program, and empty until it is set.
std::function<void()>& frmDataWS::ImportHandler() {
  static std::function<void()> handler;
  return handler;
}

// Builds the analysis arrays from the sheet and returns whether that worked. cmdRecalc_Click
// ignores the answer, since the button shows it; cmdExit_Click uses it to decide whether the
// window may close.
bool frmDataWS::RunBuild() {
  bool ok = false;
  try {
    ok = BuildDataArrays(ssData->sheet(), DescriptionForBuild());
  } catch (const std::exception& e) {
    // Nothing leaves the handler: the arrays stay out of date and the user is told.
    MsgBox(std::string("Unexpected error while building data arrays: ") + e.what(), titles::Alert, MsgButtons::OK,
           MsgIcon::Critical);
    // An exception may have stopped the build half way, so the arrays must not pass for complete.
    State().dataBuilt = false;
  }
  ssData->Refresh();
  // After a failure the mark of user changes stays, so that cmdExit_Click tries the build again.
  if (ok) ssData->ClearChangedByUser();
  // A failed build keeps the button marked even if the state no longer asks for a rebuild, so the
  // user can repeat it.
  SetRebuildLook(State().wsRebuildNeeded || !ok);
  return ok;
}

// The flag and the look are set first, so that the sheet still shows as out of date when the
// preference puts the build off.
void frmDataWS::BuildAfterImport(bool whateverThePreference) {
  State().wsRebuildNeeded = true;
  SetRebuildLook(true);
  if (whateverThePreference || State().wsRebuildOnImport) cmdRecalc_Click();
}

void frmDataWS::cmdRecalc_Click() {
  State().cancelFlag = false;
  RunBuild();
  State().parametersChanged = true;
  BringToFront();
}

void frmDataWS::cmdFilter_Click() {
  auto& s = State();
  s.cancelFlag = false;
  const char* refusal = nullptr;
  // The conditions are tested in the order in which the user would meet them, and the first that
  // fails is reported. Two rows of data and no X column give the message about the data. Nothing
  // in the filter has changed by then.
  if (ssData->sheet().LastDataRow() < 3)
    refusal = "Sorry, worksheet must contain data before you can define data filters.";
  else if (s.wsXField < 1)
    refusal = "Sorry, an X-Coordinate column must be assigned before you can define data filters.";
  else if (s.wsZField < 1)
    refusal = "Sorry, a Z-Variate column must be assigned before you can define data filters.";
  if (refusal) {
    MsgBox(refusal, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    BringToFront();
    return;
  }
  frmFilter::ShowFilter(ssData->sheet(), this);
  // The filter dialog reports a Cancel through cancelFlag, which is why the flag is cleared at the
  // top of this method.
  if (!s.cancelFlag) {
    if (!chkFilterData->isChecked()) chkFilterData->setChecked(true);
    // setChecked does not send clicked, so the handler is called here. With the limits now set it
    // marks the arrays for a rebuild.
    chkFilterData_Click(true);
    s.parametersChanged = true;
  }
  s.cancelFlag = false;
  BringToFront();
}

// Applies the filter switch. Ticking it without limits opens the filter dialog first:
// cmdFilter_Click then calls this method again with the limits set, and the outer call goes on
// once it returns. If the dialog was cancelled, the tick is taken back.
void frmDataWS::chkFilterData_Click(bool ticked) {
  auto& s = State();
  s.wsFilterOn = ticked;
  if (ticked && s.wsFilterXMin == missingMarker && !inFilterSecondRun_) {
    cmdFilter_Click();
    if (s.wsFilterXMin != missingMarker) {
      s.wsRebuildNeeded = true;
    } else {
      chkFilterData->setChecked(false);
      inFilterSecondRun_ = true;
      // This second run only sets wsFilterOn back to false. inFilterSecondRun_ blocks the other
      // branches, so a cancelled attempt does not mark the data for a rebuild.
      chkFilterData_Click(false);
      inFilterSecondRun_ = false;
      return;
    }
  } else if (!inFilterSecondRun_ && !s.readingParameterFile && s.wsFilterXMin != missingMarker) {
    // With limits set, ticking or unticking changes which rows count, so the arrays are out of
    // date. While a parameter file is being read the switch is only being restored.
    s.wsRebuildNeeded = true;
  }
  // Also entered when a rebuild was already due from an earlier change, even if this click did not
  // ask for one.
  if (s.wsRebuildNeeded && !inFilterSecondRun_) {
    s.parametersChanged = true;
    SetRebuildLook(true);
    DataChangeReset();
  }
}

void frmDataWS::cmdClear_Click() {
  auto& s = State();
  s.cancelFlag = false;
  // Any answer but Yes ends here, before the question about saving and before anything is cleared.
  if (MsgBox("Clear worksheet?", titles::Alert, MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes) return;
  // Unsaved work is not given up without a question.
  if (!SaveChangesFirst("Save parameter file?")) {
    s.cancelFlag = false;
    return;
  }
  if (ProjectHooks().resetProject)
    RunResetProject();
  else
    ResetProjectStandIn();
  BringToFront();
}

void frmDataWS::cmdPrint_Click() {
  State().cancelFlag = false;
  std::string title = State().wsDataTitleFirstLine;
  // Without a description the printout gets a general title, so that the header does not begin
  // with the empty part before "(Data Records)".
  if (title.empty()) title = "Zequira Data Worksheet";
  ssData->printHeader = title + " (Data Records)";
  PrintWorksheet(*ssData, this);
  BringToFront();
}

// Lets other code print this window without its hidden button. The result is true whatever came of
// the printing.
bool frmDataWS::pressPrint() {
  cmdPrint_Click();
  return true;
}

void frmDataWS::cmdExit_Click() {
  auto& s = State();
  s.cancelFlag = false;
  SetBusy(true);
  bool ok = true;
  // With no change by the user and no rebuild due, the arrays are taken as current and ok stays
  // true. Otherwise a failed build keeps the window open, so that the data can be corrected.
  if (ssData->ChangedByUser() || s.wsRebuildNeeded) ok = RunBuild();
  // The file viewer goes with the worksheet (the import's dialogs are modal and gone by now).
  if (frmVBView* viewer = frmVBView::Instance(); viewer && viewer->isLoaded()) viewer->exitWindow();
  if (ok) {
    // Hidden, the worksheet hands over to the Data Summary window of Z, with data or without.
    exitWindow();
    RunRegisteredCommand("ID_SummaryStatisticsZ");
  } else if (frmTop* top = frmTop::Instance()) {
    // The worksheet stays, but the viewer may have been closed above, so the list of windows is
    // brought up to date.
    top->RebuildWindowsMenu();
  }
  SetBusy(false);
}

// ---------------------------------------------------------------- description

void frmDataWS::SetDescriptionText(const QString& text) {
  settingDescription_ = true;
  txtHeader->setPlainText(text);
  settingDescription_ = false;
  CommitDescription();
}

void frmDataWS::CommitDescription() {
  auto& s = State();
  s.wsDataDescription = TrimDescription(FromQt(txtHeader->toPlainText()));
  // Takes the title from the description just trimmed, so the line above must run first. The whole
  // description, not its first line, goes into wsDataTitle.
  s.wsDataTitleFirstLine = DescriptionTitle(s.wsDataDescription);
  s.wsDataTitle = s.wsDataDescription;
}

std::string frmDataWS::DescriptionForBuild() const {
  // The build takes the first line up to a carriage return, as the box's text has them.
  QString t = txtHeader->toPlainText();
  // Line ends are first brought to a plain line feed and then widened. "a\nb" becomes "a\r\nb",
  // and a pair already present does not turn into "\r\r\n".
  t.replace("\r\n", "\n").replace('\n', "\r\n");
  return FromQt(t);
}

// Carries the state into the controls, the opposite way to CommitDescription, and leaves
// wsRebuildNeeded and parametersChanged as they are.
void frmDataWS::ReformatDataWorksheet() {
  auto& s = State();
  SetStatusText("Reformatting worksheet; please wait....");
  SetBusy(true);
  SetBaseInputFile(s.wsBaseInputFile);
  // Sets the box without SetDescriptionText, which would commit and so write the trimmed text back
  // over the description held in the state.
  settingDescription_ = true;
  txtHeader->setPlainText(ToQt(s.wsDataDescription));
  settingDescription_ = false;
  chkFilterData->setChecked(s.wsFilterOn);
  chkFilterData->setEnabled(s.dataBuilt || ssData->sheet().LastDataRow() > 0);
  // Columns count from 1 and the vector from 0, so column 1 goes to element 0.
  for (int c = 1; c <= static_cast<int>(s.wsColumnDecimals.size()); ++c)
    s.wsColumnDecimals[c - 1] = ssData->sheet().ColumnDecimals(c);
  LabelAssignedDataColumns(*ssData);
  SetRebuildLook(s.wsRebuildNeeded);
  ssData->Refresh();
  // The project's worksheet is shown from its start, wherever the user had left the active cell.
  ssData->SetActiveCell(1, 1);
  // Follows the steps above, so that showing a project is not taken for an edit by the user.
  ssData->ClearChangedByUser();
  SetBusy(false);
  SetStatusText("");
}

// The label gets a path shortened to 48, while the tooltip has it in full. SetTooltips does not
// touch this label, so the full path can be read even with tooltips switched off.
void frmDataWS::SetBaseInputFile(const std::string& path) {
  State().wsBaseInputFile = path;
  lblBaseInputFile->setText(ToQt(AbbreviatePath(path, 48)));
  lblBaseInputFile->setToolTip(ToQt(path));
}

// ---------------------------------------------------------------- hints, focus, activation

// The data worksheet grows and shrinks with the main window: when the document area changes
// size, a window in the normal state changes by as much, within the area and not below its
// minimum, so the margins the user left stay. The area's outer size is followed, not its
// viewport's: the viewport also changes when the area's scroll bars come and go, and a window
// that followed those changes could switch them on and off for ever.
void frmDataWS::showEvent(QShowEvent* event) {
  ChildWindow::showEvent(event);
  QMdiSubWindow* sub = subWindow();
  QWidget* area = sub ? sub->mdiArea() : nullptr;
  // The window can be shown many times; the area is taken up once and changed only when the window
  // has moved to another one.
  if (!area || area == followedArea_) return;
  if (followedArea_) followedArea_->removeEventFilter(this);
  followedArea_ = area;
  // The starting size from which the first resize is measured.
  followedAreaSize_ = area->size();
  area->installEventFilter(this);
}

bool frmDataWS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == followedArea_ && event->type() == QEvent::Resize) {
    const QSize now = followedArea_->size(), before = followedAreaSize_;
    // Updated even when the window is maximized or minimized and is not resized, so that the next
    // difference counts from the last size and not from an old one.
    followedAreaSize_ = now;
    QMdiSubWindow* sub = subWindow();
    if (sub && before.isValid() && !sub->isMaximized() && !sub->isMinimized()) {
      const QSize least = sub->minimumSizeHint();
      const QSize room = sub->mdiArea()->viewport()->size();
      // Example: the area goes from 1000 to 900 wide, so a window of 600 becomes 500. The upper
      // limit is raised to the minimum when the room is smaller than that, because std::clamp
      // needs its lower limit not to exceed the upper.
      const int width = std::clamp(sub->width() + now.width() - before.width(), least.width(),
                                   std::max(least.width(), room.width()));
      const int height = std::clamp(sub->height() + now.height() - before.height(), least.height(),
                                    std::max(least.height(), room.height()));
      sub->resize(width, height);
    }
    return false;
  }
  // Keys reach the sheet itself only while no cell is being edited (the editor has the focus then).
  if (watched == ssData && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool copy = key->matches(QKeySequence::Copy), cut = key->matches(QKeySequence::Cut),
               paste = key->matches(QKeySequence::Paste),
               del = key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier;
    if (copy || cut || paste || del) {
      // Accepting the override makes Qt deliver the key as a normal key press, which comes back
      // here, instead of firing a menu shortcut with the same keys.
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
      }
      if (copy) EditCopy();
      if (cut) EditCut();
      if (paste) EditPaste();
      if (del) EditDelete();
      // The key is used up, so the sheet does not act on it a second time.
      return true;
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

// Called from onActivated, so a changed preference takes effect when the window is next activated.
// A null string removes the tip.
void frmDataWS::SetTooltips() {
  const bool on = State().preferences.ToolTips;
  auto tip = [on](const char* t) { return on ? QString(t) : QString(); };
  chkFilterData->setToolTip(tip(" Check to filter data"));
  cmdClear->setToolTip(tip(" Clear worksheet"));
  cmdExit->setToolTip(tip(" Close window"));
  cmdFilter->setToolTip(tip(" Specify how to filter data"));
  cmdPrint->setToolTip(tip(" Print worksheet"));
  cmdRecalc->setToolTip(tip(" Place worksheet data in analysis arrays"));
  cmdSelectFile->setToolTip(tip(" Import data from external file"));
  txtHeader->setToolTip(tip(" Data description (header records if from file import)"));
}

void frmDataWS::onActivated() {
  QMdiSubWindow* sub = subWindow();
  if (sub && sub->isMinimized()) sub->showNormal();
  // In the normal state the worksheet is at least as high as the autocorrelation window of Z.
  const frmTop* top = frmTop::Instance();
  const ChildWindow* autocor = top ? top->findLoaded("frmAutocor") : nullptr;
  // Only ever makes the window higher: at 400 beside an autocorrelation window of 500 it grows to
  // 500, and at 600 it is left alone. Maximized and minimized windows keep their size.
  if (sub && autocor && autocor->subWindow() && !sub->isMaximized() && !sub->isMinimized() &&
      autocor->subWindow()->height() > sub->height())
    sub->resize(sub->width(), autocor->subWindow()->height());
  SetTooltips();
}

void frmDataWS::placeDefault() {
  QMdiSubWindow* sub = subWindow();
  if (!sub || !sub->mdiArea()) return;
  const QSize area = sub->mdiArea()->viewport()->size();
  const QWidget* top = frmTop::Instance();
  // Without a main window the document area stands in for its size.
  const QSize main = top ? top->size() : area;
  // The main window's size less 500 twips across and 1600 down (its bands), within the area.
  const int width = std::min(area.width(), main.width() - TwipsToPixels(this, 500));
  const int height = std::min(area.height(), main.height() - TwipsToPixels(this, 1600));
  // The minimum size wins over the area, so the window may be larger than the room it has.
  sub->resize(std::max(width, sub->minimumSizeHint().width()), std::max(height, sub->minimumSizeHint().height()));
  // Centres the window: 800 in an area of 1000 starts at 100. A window larger than the area starts
  // at 0, so that its title bar stays in reach.
  sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
}

void frmDataWS::onDeactivated() {
  for (const char* id : {"ID_Print", "ID_DeleteColumn", "ID_InsertColumn", "ID_ImportData", "ID_ExportWorksheet",
                         "ID_ListGraphValues"})
    SetToolEnabled(id, false);
  auto& s = State();
  // Goes on only if finished arrays exist that no longer match the sheet. Without a pending
  // change, or without built data, leaving the window resets nothing.
  if (!(s.wsRebuildNeeded && s.dataBuilt)) return;
  auto& h = Hooks();
  SetBusy(true);
  // Cleared before the windows are refreshed and this one is brought forward. If that deactivates
  // the window again, the test above ends the second run at once.
  s.dataBuilt = false;
  CallHook(h.initializeMapParameters, std::string("PARTIAL"));
  CallHook(h.initializeKrigingParameters, std::string("PARTIAL"));
  RefreshAutocorWindow(AnalysisVariable::Z);
  CallHook(h.refreshCrossAutocorWindow);
  BringToFront();
  CallHook(h.buildSummaryStatistics, 0);
  SetBusy(false);
}

}  // namespace zq
