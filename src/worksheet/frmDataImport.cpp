// The import window (see frmDataImport.h).
#include "worksheet/frmDataImport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/file_names.h"
#include "core/read_progress.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "platform/Worksheet.h"
#include "platform/choice_list_qt.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "shell/commands.h"
#include "shell/project_hooks.h"
#include "platform/dialog_runner_qt.h"
#include "shell/window_layouts_qt.h"
#include "worksheet/frmDataImportAppend.h"
#include "worksheet/frmDataImportProperties.h"
#include "worksheet/frmDataImportWSAssign.h"
#include "worksheet/frmDataImportWSAssignSecondary.h"
#include "worksheet/frmDataWS.h"
#include "worksheet/frmWarningNotice.h"
#include "worksheet/import_sheet.h"
#include "worksheet/secondary_import.h"
#include "worksheet/text_import.h"
#include "worksheet/worksheet_commands.h"

namespace zq {

namespace {

// Takes one import from the file dialog to the filled worksheet. SelectImportFile puts the chosen
// path and purpose into State() and builds the window, whose constructor already loads the
// preview; the window runs only when that succeeded. Presets and column changes act on State() at
// once, so Cancel has to put back the snapshot taken at opening. OK reads primary data into a
// staging copy, or hands secondary data on, and closes the window whether or not the import
// worked. State().cancelFlag carries the outcome back: while it is set, the file dialog comes up
// again.
struct TableTypeText {
  const char* type;
  const char* status;
  const char* caption;
  const char* listLabel;
  const char* noData;
};
constexpr TableTypeText kTableTypes[] = {
    {"excel", "Attaching Excel spreadsheet file; please wait....", "Import Excel Spreadsheet", "Worksheets Available",
     "Sorry, file "},
    {"lotus", "Attaching spreadsheet file; please wait....", "Import Lotus Spreadsheet", "Worksheets Available",
     "Sorry, selected file "},
    {"access", "Attaching database file; please wait....", "Import Access Database File", "Tables Available",
     "Sorry, selected file "},
    {"dbase", "Attaching dBase file; please wait....", "Import dBase File", "Tables Available",
     "Sorry, selected file "},
    {"foxpro", "Attaching FoxPro file; please wait....", "Import FoxPro File", "Tables Available",
     "Sorry, selected file "},
    {"paradox", "Attaching Paradox file; please wait....", "Import Paradox File", "Tables Available", "Sorry, file "},
    {"html", "Attaching html file; please wait....", "Import HTML File", "Tables Available", "Sorry, file "},
};

// Gives nullptr for a type without a row. SetUpTableFile dereferences the result at once, so a new
// table type needs its row in kTableTypes first.
const TableTypeText* TableType(const std::string& type) {
  for (const auto& t : kTableTypes)
    if (type == t.type) return &t;
  return nullptr;
}

// Only the first character of the stored separator counts; an empty setting means a point.
char DecimalSeparator() {
  const auto& d = State().decimalSeparator;
  return d.empty() ? '.' : d[0];
}

// The first part of a text file as plain text, with control characters other than tabs and
// line ends shown as blanks.
QString PreviewOfTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(frmDataImport::kPreviewBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Shrinks the buffer to the bytes really read: a 300-byte file leaves 300, and a file that could
  // not be opened leaves none.
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const bool cut = bytes.size() == frmDataImport::kPreviewBytes;
  if (cut) {
    // End at a whole line, and never inside a UTF-8 sequence.
    const auto nl = bytes.find_last_of("\r\n");
    // The line end itself is kept: with the last one at index 65000, 65001 bytes remain. A buffer
    // without a line end stays whole.
    if (nl != std::string::npos && nl > 0) bytes.resize(nl + 1);
  }
  std::string text = NormalizeImportText(bytes);
  // The cast matters where char is signed: bytes above 127, as in UTF-8 letters, would otherwise
  // be negative, count as below 32 and be blanked.
  for (auto& c : text)
    if (static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\t') c = ' ';
  QString q = ToQt(text);
  if (cut) q += "\n...";
  return q;
}

// The busy state of one import into a worksheet: on from the start; at every way out the
// status text is cleared, the busy state released and the project marked modified.
struct ImportBusy {
  // The cancel flag may still be up from an earlier table choice or column check in the window, so
  // it is lowered before the import starts.
  ImportBusy() {
    State().cancelFlag = false;
    SetBusy(true);
  }
  ~ImportBusy() {
    SetStatusText("");
    SetBusy(false);
    State().parametersChanged = true;
  }
  ImportBusy(const ImportBusy&) = delete;
  ImportBusy& operator=(const ImportBusy&) = delete;
};

}  // namespace

// Does the whole loading before the window is ever shown. The caller must have set importFilePath
// and importPurpose in State(), and must ask loaded() before running the window.
frmDataImport::frmDataImport(int filterIndex, QWidget* parent) : QDialog(parent) {
  setObjectName("frmDataImport");
  setWindowTitle("Open WorkSheet");
  SetHelpContext(this, 90);
  setModal(true);
  // A window of its own that the user sizes around its worksheet, not a fixed dialog.
  MarkSizableDialog(*this);
  BuildControls();
  auto& s = State();
  path_ = s.importFilePath;
  purpose_ = s.importPurpose;

  // Opening.
  s.cancelFlag = false;
  resize(720, 480);
  RestoreDialogPosition(*this, objectName());
  SetBusy(true);
  // This snapshot has to come before the secondary columns are recalled and before a preset is
  // applied, as both change the settings that Cancel must put back.
  entry_ = TakeImportWindowEntry();
  if (purpose_ == 2) {
    valueLabel_ = SecondaryValueLabel(s.krgSecondaryDataPurpose);
    value2Label_ = SecondaryValue2Label(s.krgSecondaryDataPurpose, s.krgSettings.krigingType);
    // The columns last used for this very file come back.
    TakeSecondaryColumnsFromSlot(s, s.krgSecondaryDataPurpose, path_);
  }
  lblFilename->setText(ToQt(AbbreviatePath(path_, 64)));
  lblFilename->setToolTip(ToQt(path_));
  // Everything that depends on the file type starts hidden; SetUpTextFile or SetUpTableFile then
  // shows its own part, so only one of the two previews appears.
  for (QWidget* w : {static_cast<QWidget*>(boxInputFormatType), static_cast<QWidget*>(lblFileFormat),
                     static_cast<QWidget*>(boxWorkSheet), static_cast<QWidget*>(lblWorksheetsAvailable),
                     static_cast<QWidget*>(ssData), static_cast<QWidget*>(rchText)})
    w->setVisible(false);
  fileType_ = ImportFileTypeFromPath(path_, filterIndex);
  s.baseImport.InputFileType = fileType_;
  const bool ok = IsTextFileType(fileType_) ? SetUpTextFile() : SetUpTableFile();
  if (ok) {
    // Saved only after a successful setup, so a file that could not be opened does not overwrite
    // the stored import settings here.
    ConfigurationSettings("SAVE", "IMPORT");
    ShowColumnAssignments();
  }
  SetBusy(false);
  // The flag decides, not ok: SetUpTableFile returns true even when its first table was empty or
  // its reading was cancelled, because boxWorkSheet_Click reports that through cancelFlag alone.
  failedAtLoad_ = s.cancelFlag;
}

frmDataImport::~frmDataImport() = default;

// Creates the controls, lays them out and connects them. It must run before the rest of the
// constructor, which fills, shows and hides these controls.
void frmDataImport::BuildControls() {
  pnlFileName = new QGroupBox(this);
  pnlFileName->setObjectName("pnlFileName");
  auto* fileRow = new QHBoxLayout(pnlFileName);
  lblFile = new QLabel("File name", pnlFileName);
  QFont bold = lblFile->font();
  bold.setBold(true);
  lblFile->setFont(bold);
  lblFilename = new QLabel(pnlFileName);
  lblFilename->setObjectName("lblFilename");
  lblFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileRow->addWidget(lblFile);
  fileRow->addWidget(lblFilename, 1);

  lblWorksheetsAvailable = new QLabel("Worksheets Available", this);
  boxWorkSheet = new QComboBox(this);
  boxWorkSheet->setObjectName("boxWorkSheet");
  boxWorkSheet->setMinimumWidth(180);
  lblFileFormat = new QLabel("File Format", this);
  boxInputFormatType = new QComboBox(this);
  boxInputFormatType->setObjectName("boxInputFormatType");
  boxInputFormatType->setMinimumWidth(130);
  // A choice opens a table or applies and saves a preset: never on a stray key or wheel turn.
  InstallChoiceOnlyList(boxWorkSheet);
  InstallChoiceOnlyList(boxInputFormatType);
  cmdProperties = new QPushButton("&Properties", this);
  cmdProperties->setObjectName("cmdProperties");

  pnlColumnAssignments = new QGroupBox("Column Assignments", this);
  pnlColumnAssignments->setObjectName("pnlColumnAssignments");
  auto* assignRow = new QHBoxLayout(pnlColumnAssignments);
  lblColAssignments = new QLabel(pnlColumnAssignments);
  lblColAssignments->setObjectName("lblColAssignments");
  cmdChange = new QPushButton("Cha&nge", pnlColumnAssignments);
  cmdChange->setObjectName("cmdChange");
  assignRow->addWidget(lblColAssignments);
  assignRow->addSpacing(12);
  assignRow->addWidget(cmdChange);

  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");

  ssData = new Worksheet(this);
  ssData->setObjectName("ssData");
  SetupResultWorksheet(*ssData);
  rchText = new QPlainTextEdit(this);
  rchText->setObjectName("rchText");
  rchText->setReadOnly(true);
  rchText->setLineWrapMode(QPlainTextEdit::NoWrap);
  rchText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* choose = new QGridLayout;
  choose->addWidget(lblWorksheetsAvailable, 0, 0);
  choose->addWidget(boxWorkSheet, 1, 0);
  choose->addWidget(lblFileFormat, 0, 1);
  choose->addWidget(boxInputFormatType, 1, 1);
  choose->addWidget(cmdProperties, 1, 2);
  auto* controls = new QHBoxLayout;
  controls->addLayout(choose);
  controls->addSpacing(12);
  controls->addWidget(pnlColumnAssignments);
  controls->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  controls->addLayout(buttons);
  auto* v = new QVBoxLayout(this);
  v->addWidget(pnlFileName);
  v->addLayout(controls);
  // Both previews get the same stretch; as only one is visible at a time, it takes all the spare
  // height.
  v->addWidget(ssData, 1);
  v->addWidget(rchText, 1);

  // activated fires for a user's choice but not for setCurrentIndex, so code that selects an entry
  // itself must also call the click handler, as the setup methods do.
  connect(boxInputFormatType, qOverload<int>(&QComboBox::activated), this, &frmDataImport::boxInputFormatType_Click);
  connect(boxWorkSheet, qOverload<int>(&QComboBox::activated), this, &frmDataImport::boxWorkSheet_Click);
  connect(cmdChange, &QPushButton::clicked, this, &frmDataImport::cmdChange_Click);
  connect(cmdProperties, &QPushButton::clicked, this, &frmDataImport::cmdProperties_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmDataImport::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDataImport::cmdCancel_Click);
  // A list speaks as it drops down, by the mouse or by the keyboard (Alt+Down, F4, Space):
  // its open list showing is what is watched.
  for (QWidget* w : {boxInputFormatType->view(), boxWorkSheet->view()}) w->installEventFilter(this);
  // The window's own background clears the line.
  (new PointerHints(this))
      ->Control(cmdCancel, "Cancel import")
      .Control(cmdOK, "Load file into worksheet")
      .Control(cmdProperties, "Define properties of input file")
      .Area(this, "");
}

// Fills the preset list, applies the stored preset and shows the start of the file. The data are
// not parsed here; that waits for OK.
bool frmDataImport::SetUpTextFile() {
  auto& b = State().baseImport;
  fileType_ = "text";
  b.InputFileType = "text";
  setWindowTitle(QString("Import Text File") + (purpose_ == 2 ? " with Secondary Data" : ""));
  SetHelpContext(this, 64);
  lblFileFormat->setVisible(true);
  boxInputFormatType->clear();
  for (const char* name : kImportPresetNames) boxInputFormatType->addItem(name);
  boxInputFormatType->setVisible(true);
  const int code = b.InputFormatType;
  // The codes 0 to 5 are also the positions in the list. With another code no entry is selected
  // and the settings stay as they are.
  if (code >= 0 && code <= 5) {
    boxInputFormatType->setCurrentIndex(code);
    boxInputFormatType_Click(code);
  } else {
    boxInputFormatType->setCurrentIndex(-1);
  }
  // Cuts off the folders before looking for the dot, so a dot in a folder name is not taken for an
  // extension: "data.v2/points" gives "", while "in/A.CSV" gives "csv".
  std::string ext = path_.substr(path_.find_last_of("/\\") + 1 == 0 ? 0 : path_.find_last_of("/\\") + 1);
  const auto dot = ext.rfind('.');
  ext = dot == std::string::npos ? "" : ext.substr(dot + 1);
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Comes after the preset so that a csv file starts with the comma even if the preset set another
  // separator. A preset chosen later is applied without this correction.
  if (ext == "csv") {
    b.RecordFormat = 0;
    b.CharacterSeparator = ',';
  }
  rchText->setPlainText(PreviewOfTextFile(path_));
  rchText->setVisible(true);
  return true;
}

// Opens the source, lists its tables and reads the first one. Each failure here clears the status
// text and raises cancelFlag, which makes loaded() false.
bool frmDataImport::SetUpTableFile() {
  auto& s = State();
  const TableTypeText* t = TableType(fileType_);
  SetStatusText(t->status);
  setWindowTitle(QString(t->caption) + (purpose_ == 2 ? " with Secondary Data" : ""));
  lblWorksheetsAvailable->setText(t->listLabel);
  lblWorksheetsAvailable->setVisible(true);
  boxWorkSheet->setVisible(true);
  ssData->setVisible(true);
  std::string error;
  {
    // The inner block ends the progress object's life before any of the messages below can appear.
    FileReadProgress progress("Reading " + path_ + "....", FileSizeOf(path_));
    source_ = OpenTableSource(path_, fileType_, error, [&](double f) { return progress.Step(f); });
  }
  // Tested before the general failure, so that a user who cancelled the reading does not also get
  // the message that the file cannot be opened.
  if (!source_ && error == kReadCancelled) {
    SetStatusText("");
    s.cancelFlag = true;
    return false;
  }
  if (!source_) {
    SetStatusText("");
    MsgBox("Sorry, cannot open file \"" + path_ + "\".", titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    s.cancelFlag = true;
    return false;
  }
  // The list is filled in the order of tableEntries_, so a list index is also an index into it. An
  // entry's shown text may differ from the sourceName used for reading.
  tableEntries_ = TableListEntries(fileType_, source_->TableNames(), path_);
  boxWorkSheet->clear();
  for (const auto& e : tableEntries_) boxWorkSheet->addItem(ToQt(e.shown));
  if (tableEntries_.empty()) {
    SetStatusText("");
    MsgBox(std::string(t->noData) + "\"" + path_ + "\" appears to have no data.", titles::Alert, MsgButtons::OK,
           MsgIcon::Warning);
    s.cancelFlag = true;
    return false;
  }
  boxWorkSheet->setCurrentIndex(0);
  // Selecting the entry does not fire activated, so the first table is read by calling the
  // handler.
  boxWorkSheet_Click(0);
  SetStatusText("");
  return true;
}

QString frmDataImport::previewText() const { return rchText->toPlainText(); }

void frmDataImport::boxInputFormatType_Click(int index) {
  if (index < 0 || index > 5) return;
  // The two secondary columns come from the snapshot taken at opening, not from what an earlier
  // preset or Change has put into State() since.
  ApplyImportPreset(index, entry_.secondary[0], entry_.secondary[1]);
  ShowColumnAssignments();
}

// Reads the chosen table into table_, which OK later imports without reading the file again, and
// copies it into a sheet for the preview.
void frmDataImport::boxWorkSheet_Click(int index) {
  if (index < 0 || index >= static_cast<int>(tableEntries_.size()) || !source_) return;
  SetBusy(true);
  auto& s = State();
  // The old table is dropped before reading, so after a failed or cancelled read OK finds
  // tableRead_ false and cannot import the table chosen before.
  table_ = Table{};
  tableRead_ = false;
  std::string error;
  Sheet preview(1, 0);
  bool read = false;
  {
    FileReadProgress progress("Reading " + tableEntries_[index].shown + "....", FileSizeOf(path_));
    read = source_->ReadTable(tableEntries_[index].sourceName, table_, error,
                              [&](double f) { return progress.Step(f); });
  }
  // A cancelled read empties the preview and returns without a message. While the window is
  // loading, the flag also keeps it from being shown.
  if (!read && error == kReadCancelled) {
    ssData->SetSheet(std::move(preview));
    s.cancelFlag = true;
    SetBusy(false);
    return;
  }
  if (read && !table_.rows.empty()) {
    size_t fields = table_.fieldNames.size();
    // Rows may be longer than the list of field names. With 3 names and one row of 5 cells, the
    // preview gets 5 columns, the last two without a name.
    for (const auto& r : table_.rows) fields = std::max(fields, r.size());
    // At least one column, at most what a sheet can hold. Cells beyond that are missing from the
    // preview only; table_ keeps them.
    const int cols = static_cast<int>(std::min<size_t>(std::max<size_t>(fields, 1), Sheet::kMaxColumns));
    // Five empty rows follow the data: 100 records give 105 rows.
    preview = Sheet(cols, static_cast<int>(table_.rows.size()) + 5);
    preview.SetHeaderRowCount(2);
    const int decimals = std::clamp(s.preferences.wsDefaultDataDecimals, 0, Sheet::kMaxDecimals);
    for (int c = 1; c <= cols; ++c) {
      preview.SetColumnDecimals(c, decimals);
      if (c <= static_cast<int>(table_.fieldNames.size()))
        preview.SetText(Sheet::kFirstHeaderRow + 1, c, table_.fieldNames[c - 1]);
    }
    for (size_t r = 0; r < table_.rows.size(); ++r)
      for (size_t c = 0; c < table_.rows[r].size() && c < static_cast<size_t>(cols); ++c) {
        const TableCell& cell = table_.rows[r][c];
        // Table indexes count from 0 and sheet cells from 1, so the third cell of the first record
        // goes to row 1, column 3. A cell that is neither number nor text stays empty.
        const int row = static_cast<int>(r) + 1, col = static_cast<int>(c) + 1;
        if (cell.kind == TableCell::Kind::Number && BeyondNumberMax(cell.number))
          preview.SetText(row, col, Sheet::FormatStored(cell.number));  // as the import will place it
        else if (cell.kind == TableCell::Kind::Number) preview.SetNumber(row, col, cell.number);
        else if (cell.kind == TableCell::Kind::Text) preview.SetText(row, col, cell.text);
      }
    tableRead_ = true;
  }
  ssData->SetSheet(std::move(preview));
  for (int c = 1; c <= ssData->sheet().ColumnCount(); ++c) FitWorksheetColumnWidth(*ssData, c);
  SetRowHeaderWidth(*ssData);
  // Not yet visible while the constructor runs; showEvent does this sizing for the first table.
  if (ssData->isVisible()) ResizeWorksheetWindow(this, *ssData);
  // Fields the reader could not bring in are said, not left empty without a word.
  if (tableRead_ && !table_.notice.empty())
    MsgBox(table_.notice, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
  // Reached by a failed read as well as by a table without rows. During loading the flag keeps the
  // window from opening; later the window stays and another table can be chosen.
  if (!tableRead_) {
    MsgBox("Table appears to be empty.", titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    s.cancelFlag = true;
  }
  SetBusy(false);
}

// Builds the text from State() each time. The GSLib form is asked for only with a text file, since
// InputFormatType may still hold that preset while a table file is open.
void frmDataImport::ShowColumnAssignments() {
  std::string text;
  if (purpose_ == 1)
    text = ColumnAssignmentSummary(State());
  else
    text = SecondaryAssignmentSummary(valueLabel_, value2Label_,
                                      IsTextFileType(fileType_) && State().baseImport.InputFormatType == kPresetGslib);
  lblColAssignments->setText(ToQt(text));
}

void frmDataImport::cmdChange_Click() {
  if (purpose_ == 1) {
    frmDataImportWSAssign d(this);
    RestoreDialogPosition(d, d.objectName());
    RunModalDialog(d);
  } else {
    frmDataImportWSAssignSecondary d(IsTextFileType(fileType_) && State().baseImport.InputFormatType == kPresetGslib,
                                     this);
    RestoreDialogPosition(d, d.objectName());
    RunModalDialog(d);
  }
  ShowColumnAssignments();
  // The number of fields is known only for a table that was read, from the last used column of its
  // preview; for a text file the checks get 0.
  int fields = 0;
  if (!IsTextFileType(fileType_) && tableRead_) fields = ssData->sheet().LastDataColumn();
  const bool fits = purpose_ == 1 ? ValidateColumnAssignments(State(), fields)
                                  : ValidateSecondaryColumnAssignments(State(), fields, valueLabel_, value2Label_);
  if (!fits) State().cancelFlag = true;
}

// Gives the properties dialog a callback that switches the window to the custom preset. For table
// files, which have no preset list, the callback stays empty.
void frmDataImport::cmdProperties_Click() {
  std::function<void()> selectCustom;
  if (boxInputFormatType->isVisible() || IsTextFileType(fileType_))
    selectCustom = [this] {
      boxInputFormatType->setCurrentIndex(kPresetCustom);
      boxInputFormatType_Click(kPresetCustom);
    };
  frmDataImportProperties d(selectCustom, this);
  RestoreDialogPosition(d, d.objectName());
  RunModalDialog(d);
}

// Saves the settings, then imports by purpose. The window closes on failure too; the raised
// cancelFlag then makes SelectImportFile offer the file dialog again.
void frmDataImport::cmdOK_Click() {
  auto& s = State();
  ConfigurationSettings("SAVE", "IMPORT");
  if (purpose_ != 1) {
    if (ImportSecondaryFileToWorksheet()) {
      s.cancelFlag = false;
      SaveDialogPosition(*this, objectName());
      done(QDialog::Accepted);
    } else {
      s.cancelFlag = true;
      SaveDialogPosition(*this, objectName());
      done(QDialog::Rejected);
    }
    return;
  }
  if (ImportFileToWorksheet()) {
    // From here the worksheet already holds the new data. The file and project names are set only
    // now, so a failed import leaves the old ones.
    frmDataWS* ws = frmDataWS::Instance();
    s.wsBaseInputFile = path_;
    ws->lblBaseInputFile->setText(ToQt(AbbreviatePath(path_, 48)));
    ws->lblBaseInputFile->setToolTip(ToQt(path_));
    NameProjectAfterImport(path_);
    ws->chkFilterData->setEnabled(true);
    ws->BuildAfterImport(true);
    // Lowered after the build, so that a flag raised during it does not send SelectImportFile
    // round again after a finished import.
    s.cancelFlag = false;
    LabelAssignedDataColumns(*ws->ssData);
    ws->ssData->Refresh();
    SaveDialogPosition(*this, objectName());
    done(QDialog::Accepted);
  } else {
    s.cancelFlag = true;
    SaveDialogPosition(*this, objectName());
    done(QDialog::Rejected);
  }
}

// Works in three steps: ask how to combine the data, read into a staged sheet, then move that
// sheet into the worksheet. Up to the last step a return of false leaves the worksheet's data as
// they were.
bool frmDataImport::ImportFileToWorksheet() {
  auto& s = State();
  ImportBusy busy;
  frmDataWS* ws = frmDataWS::Instance();
  s.importAppendMode = kAppendReplace;
  // An empty worksheet needs no question, and the mode stays at replace. The busy state is
  // released while the question is open and taken up again for the reading.
  if (ws->ssData->sheet().LastDataRow() > 0) {
    SetBusy(false);
    s.importAppendMode = frmDataImportAppend::Ask(this);
    SetBusy(true);
  }
  hide();
  if (s.importAppendMode == kAppendCancel) return false;

  // Everything is read into a staging copy first: a failed or cancelled read changes nothing.
  StagedImport staged;
  staged.appendMode = s.importAppendMode;
  std::array<int, 64> decimals{};
  staged.sheet = StagingCopy(ws->ssData->sheet(), staged.appendMode, decimals);
  const ImportSettings settings = s.baseImport;
  bool ok = false;
  // An exception from the reader becomes a message and a failed import. Only the staged copy is
  // lost.
  try {
    if (IsTextFileType(fileType_)) {
      ok = StageTextImport(path_, settings, DecimalSeparator(), decimals, staged);
    } else if (!tableRead_) {
      MsgBox(kImportFileErrorMessage, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    } else {
      ok = StageTableImport(table_, settings, DecimalSeparator(), decimals, staged);
    }
  } catch (const std::exception&) {
    MsgBox(kImportFileErrorMessage, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    ok = false;
  }
  if (!ok) return false;

  // The description is the new file's only when the file replaces the worksheet. Rows or
  // columns appended keep the description the worksheet has, as the user may have typed it:
  // emptying it there would throw that text away for a file that only adds to the data.
  if (staged.appendMode == kAppendReplace) {
    // The assignment the window showed is the one the new data get.
    const ImportWindowEntry shown = TakeImportWindowEntry();
    if (s.dataBuilt) {
      // The last point where the user can stop the import; the staged sheet is then dropped and
      // the project is not reset.
      if (!SaveChangesFirst("Save parameter file?")) return false;
      RunResetProject();
    }
    // Fetched again because the project may have been reset since the pointer was taken.
    ws = frmDataWS::Instance();
    ws->InitializeDataWorksheet();
    // The primary entries have a fixed order: 0 SID, 1 X, 2 Y, 3 Z, 4 Z2, 5 drift.
    s.wsSIDField = shown.primary[0];
    s.wsXField = shown.primary[1];
    s.wsYField = shown.primary[2];
    s.wsZField = shown.primary[3];
    s.wsZ2Field = shown.primary[4];
    s.wsDriftField = shown.primary[5];
    s.wsColumnDecimals = decimals;
    QStringList lines;
    for (const auto& l : staged.description) lines << ToQt(l);
    ws->txtHeader->setPlainText(lines.join('\n'));
    // Read back from the text box, so the stored description is the text as the box holds it; the
    // title is then derived from the trimmed form.
    s.wsDataDescription = TrimDescription(FromQt(ws->txtHeader->toPlainText()));
    s.wsDataTitleFirstLine = DescriptionTitle(s.wsDataDescription);
    s.wsDataTitle = s.wsDataDescription;
  }
  // Moves the sheet out of staged, whose sheet must not be used after this; keptAsText is a
  // separate member and is still read below.
  ws->ssData->SetSheet(std::move(staged.sheet));
  LabelAssignedDataColumns(*ws->ssData);
  // Millions of records take a while to measure, column by column: the windows repaint between
  // columns (what the user gives meanwhile waits, as the busy state holds it).
  for (int c = 1; c <= ws->ssData->sheet().LastDataColumn(); ++c) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FitWorksheetColumnWidth(*ws->ssData, c);
  }
  SetRowHeaderWidth(*ws->ssData);
  // The data just loaded must not count as the user's own edits.
  ws->ssData->ClearChangedByUser();
  ReportNumbersKeptAsText(staged.keptAsText);
  return true;
}

// Secondary data go into their own sheet only: the data worksheet's description is left as
// it is, since it describes the primary data, which this import does not touch.
bool frmDataImport::ImportSecondaryFileToWorksheet() {
  auto& s = State();
  ImportBusy busy;
  hide();
  // The note on the order of a GSLib grid's records, until the user asks not to see it again.
  auto note = [this] {
    auto& st = State();
    // Once the preference is off, the note returns at once. Otherwise the busy state is released
    // while the notice is open, and a wish not to see it again is saved immediately.
    if (!st.preferences.GSLibOrder) return;
    SetBusy(false);
    if (frmWarningNotice::Show(kGslibOrderNote, this)) {
      st.preferences.GSLibOrder = false;
      ConfigurationSettings("SAVE", "GENERAL");
    }
    SetBusy(true);
  };
  bool ok = false;
  try {
    if (IsTextFileType(fileType_)) {
      // A text file is read from its path, so no table is passed; the other branch passes the
      // table that the preview already read.
      ok = ImportSecondaryData(path_, true, nullptr, s.baseImport, DecimalSeparator(), note);
    } else if (!tableRead_) {
      MsgBox(kImportFileErrorMessage, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    } else {
      ok = ImportSecondaryData(path_, false, &table_, s.baseImport, DecimalSeparator(), note);
    }
  } catch (const std::exception&) {
    MsgBox(kImportFileErrorMessage, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    ok = false;
  }
  return ok;
}

// The snapshot must be restored before the save, as the save would otherwise store the abandoned
// settings. The raised flag leads back to the file dialog, not out of the import.
void frmDataImport::cmdCancel_Click() {
  RestoreImportWindowEntry(entry_, purpose_);
  // The settings store goes back too, so that the next start does not bring back a preset or
  // property that was given up here.
  ConfigurationSettings("SAVE", "IMPORT");
  State().cancelFlag = true;
  SaveDialogPosition(*this, objectName());
  done(QDialog::Rejected);
}

// Causes no loop: cmdCancel_Click ends in done(), which does not call reject().
void frmDataImport::reject() { cmdCancel_Click(); }

void frmDataImport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // These commands act on worksheets and graphs, so they are switched off as the import window
  // appears.
  for (const char* id : {"ID_Print", "ID_ExportWorksheet", "ID_ExportGraph", "ID_Copy", "ID_EditGraph",
                         "ID_ListGraphValues"})
    SetToolEnabled(id, false);
  // The preference is read at each showing; empty texts remove the tips when it is off.
  const bool tips = State().preferences.ToolTips;
  boxInputFormatType->setToolTip(tips ? " Choose file format" : "");
  boxWorkSheet->setToolTip(tips ? " Tables available in file" : "");
  cmdCancel->setToolTip(tips ? " Cancel import" : "");
  cmdChange->setToolTip(tips ? " Change initial column assignments" : "");
  cmdOK->setToolTip(tips ? " Close window and begin import" : "");
  cmdProperties->setToolTip(tips ? " Set additional import properties" : "");
  if (ssData->isVisible()) ResizeWorksheetWindow(this, *ssData);
}

// The preview grid is laid out again with the window; the text preview needs nothing.
void frmDataImport::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (ssData->isVisible()) ResizeWorksheetWindow(this, *ssData);
}

// Only watches: each event goes on to the base class. While the program is busy the status line is
// left alone, as it may be showing progress.
bool frmDataImport::eventFilter(QObject* watched, QEvent* event) {
  if (IsBusy()) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::Show) {
    if (watched == boxInputFormatType->view()) SetStatusText("Format of data in file");
    else if (watched == boxWorkSheet->view()) SetStatusText("Choose a worksheet or data table within the file");
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- file selection

void SelectImportFile(int purpose) {
  auto& s = State();
  while (true) {
    // Lowered at the start of each round, because its value after the window closes decides
    // whether to go round again.
    s.cancelFlag = false;
    // The shared file dialog proposes the name and type entry its last use left, whichever
    // command that was; a project file is never proposed for an import.
    const FileDialogMemory& last = LastFileDialog();
    FileDialogRequest r;
    r.title = "Select File";
    r.filter = ImportFileFilter();
    r.fileName = ContainsNoCase(last.fileName, ".par") ? "" : last.fileName;
    r.filterIndex = last.filterIndex;
    // Entries 1 to 8 are kept. Others, such as 0 or 9, are replaced by the entry for the file type
    // last imported.
    if (r.filterIndex < 1 || r.filterIndex > 8) r.filterIndex = ImportFilterIndexForType(s.baseImport.InputFileType);
    const auto chosen = Services::FileDialogs().OpenFile(r);
    // Dismissing the file dialog is the way out without an import; cancelling the import window
    // only comes back here.
    if (!chosen) return;
    s.importFilePath = chosen->fileName;
    s.importPurpose = purpose;
    {
      // The window lives for one round only. If loading failed it is not run, and the flag set by
      // its constructor brings the file dialog back.
      frmDataImport w(chosen->filterIndex);
      if (w.loaded()) RunModalDialog(w);
    }
    if (s.cancelFlag) continue;
    s.parametersChanged = true;
    return;
  }
}

void RegisterImportCommands() {
  frmDataWS::ImportHandler() = [] { SelectImportFile(1); };
  // Goes through the button's own handler, so the command and the button start the import in the
  // same way.
  RegisterCommand("ID_ImportData", [] { frmDataWS::Instance()->cmdSelectFile_Click(); });
}

}  // namespace zq
