// The import properties dialog (see frmDataImportProperties.h).
#include "worksheet/frmDataImportProperties.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <tuple>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/number_format.h"
#include "core/sheet.h"
#include "core/status.h"
#include "platform/choice_list_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/dialog_runner_qt.h"
#include "platform/text_entry_qt.h"
#include "worksheet/import_window_logic.h"
#include "worksheet/text_import.h"

namespace zq {

namespace {
// Lets the user set how a data file is split into fields, header records, column names and missing
// values, working directly on the shared import settings that B() returns. The constructor builds
// the controls, copies the settings, then fills the lists and runs three of their handlers by
// hand, so loading takes the same path as a click. List handlers and box routines write their
// settings, adjust the format preset and save. OK therefore has little left to store, while Cancel
// writes the copy back. The header choice must be loaded before the name delimiter, because it can
// reset it.
ImportSettings& B() { return State().baseImport; }

// ASCII letters without regard to case; any other character as it is.
bool SameCharNoCase(const OneCharacter& a, const OneCharacter& b) {
  // Ascii() gives no value for a character outside ASCII; one such side is enough to fall back to
  // exact comparison.
  const auto x = a.Ascii(), y = b.Ascii();
  if (!x || !y) return a == b;
  // The cast to unsigned char keeps the argument in the range std::tolower accepts, whatever the
  // sign of plain char.
  return std::tolower(static_cast<unsigned char>(*x)) == std::tolower(static_cast<unsigned char>(*y));
}

// The one character a box stands for: its first whole character (a character beyond the
// Basic Multilingual Plane is two UTF-16 units), a blank when it is empty.
OneCharacter OneChar(const QString& text) {
  if (text.isEmpty()) return ' ';
  // The size test comes first so that at(1) is not read on a one-unit text. A surrogate pair takes
  // two units, so cutting at one would split the character.
  const bool pair = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
  return OneCharacter::First(FromQt(text.left(pair ? 2 : 1))).value_or(OneCharacter(' '));
}

QString CharText(const OneCharacter& c) { return ToQt(c.ToString()); }

// Strips blanks only, where QString::trimmed would also remove a Tab, which is a valid delimiter
// here. For " ; " the loops stop at b = 1 and e = 2, leaving ";"; a text of blanks ends with b
// equal to e and gives an empty string.
QString Trimmed(const QString& t) {
  int b = 0, e = t.size();
  while (b < e && t[b] == ' ') ++b;
  while (e > b && t[e - 1] == ' ') --e;
  return t.mid(b, e - b);
}

// Reads a number and rounds it to a whole one, with no value for text that is not a number, for
// infinities and NaN, and for sizes beyond 1e9. That limit also keeps the final cast within a
// 32-bit long.
std::optional<long> WholeNumber(const QString& text) {
  const auto v = TextToNumber(FromQt(text));
  if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e9) return std::nullopt;
  // nearbyint follows the current rounding mode, so it is set for this one call and then put back.
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(*v);
  std::fesetround(mode);
  return static_cast<long>(r);
}

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QLabel* PanelTitle(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // font() cannot be changed in place, so a copy is made bold and handed back; the other font
  // properties stay as they were.
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}
}  // namespace

frmDataImportProperties::frmDataImportProperties(std::function<void()> selectCustom, QWidget* parent)
    : QDialog(parent), selectCustom_(std::move(selectCustom)) {
  setObjectName("frmDataImportProperties");
  setWindowTitle("File Import Properties");
  SetHelpContext(this, 31);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  // Must be known before the load below, since both the list contents and HeaderFormatChosen
  // depend on it.
  table_ = !IsTextFileType(B().InputFileType);

  auto* left = new QGroupBox(this);
  left->setObjectName("SSPanel4");
  auto* lv = new QVBoxLayout(left);
  lv->addWidget(PanelTitle("Data Records ", left));
  lblRecordFormat = NamedLabel("lblRecordFormat", "Field (Column) Delimiter", left);
  lv->addWidget(lblRecordFormat);
  boxRecordFormat = new QComboBox(left);
  boxRecordFormat->setObjectName("boxRecordFormat");
  lv->addWidget(boxRecordFormat);
  auto* sepRow = new QHBoxLayout;
  lblCharacterSeparatorR = new QLabel("Character:", left);
  txtCharacterSeparatorR = new QLineEdit(left);
  txtCharacterSeparatorR->setObjectName("txtCharacterSeparatorR");
  sepRow->addWidget(lblCharacterSeparatorR);
  sepRow->addWidget(txtCharacterSeparatorR);
  sepRow->addStretch();
  lv->addLayout(sepRow);
  lblMissing = NamedLabel("lblMissing", "Missing Value Indicator", left);
  lv->addWidget(lblMissing);
  boxMissingValues = new QComboBox(left);
  boxMissingValues->setObjectName("boxMissingValues");
  lv->addWidget(boxMissingValues);
  // The number box and the character box share this row; ShowMissingControls shows at most one of
  // them and words the label to match.
  auto* missRow = new QHBoxLayout;
  lblMissingValueIndicator = new QLabel("Value:", left);
  txtMissingValueNumber = new QLineEdit(left);
  txtMissingValueNumber->setObjectName("txtMissingValueIndicator1");
  txtMissingValueCharacter = new QLineEdit(left);
  txtMissingValueCharacter->setObjectName("txtMissingValueIndicator2");
  missRow->addWidget(lblMissingValueIndicator);
  missRow->addWidget(txtMissingValueNumber);
  missRow->addWidget(txtMissingValueCharacter);
  missRow->addStretch();
  lv->addLayout(missRow);
  lv->addStretch();

  auto* right = new QGroupBox(this);
  right->setObjectName("SSPanel3");
  auto* rv = new QVBoxLayout(right);
  rv->addWidget(PanelTitle("Header Records", right));
  lblNumberofHeaderRecords = NamedLabel("lblNumberofHeaderRecords", "Number of Header Records", right);
  rv->addWidget(lblNumberofHeaderRecords);
  boxNumberofHeaderRecords = new QComboBox(right);
  boxNumberofHeaderRecords->setObjectName("boxNumberofHeaderRecords");
  rv->addWidget(boxNumberofHeaderRecords);
  auto* numRow = new QHBoxLayout;
  lblFixedNumber = NamedLabel("lblFixedNumber", "Number:", right);
  txtFixedNumber = new QLineEdit(right);
  txtFixedNumber->setObjectName("txtFixedNumber");
  updFixedNumberUp = SpinArrow(Qt::UpArrow, right);
  updFixedNumberDown = SpinArrow(Qt::DownArrow, right);
  // The arrows step the stored count: a number typed into the box is taken first, by the box's
  // own rule, so that the step starts from what the box shows.
  BindSpinArrows(txtFixedNumber, updFixedNumberUp, updFixedNumberDown, StepFrom::StoredValue);
  // Without spacing the two arrows sit together as one control beside the number.
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  spin->addWidget(updFixedNumberUp);
  spin->addWidget(updFixedNumberDown);
  numRow->addWidget(lblFixedNumber);
  numRow->addWidget(txtFixedNumber);
  numRow->addLayout(spin);
  numRow->addStretch();
  rv->addLayout(numRow);
  lblColumnTitleSeparator = NamedLabel("lblColumnTitleSeparator", "Title (Column Name) Delimiter", right);
  rv->addWidget(lblColumnTitleSeparator);
  boxFieldNameSeparator = new QComboBox(right);
  boxFieldNameSeparator->setObjectName("boxFieldNameSeparator");
  rv->addWidget(boxFieldNameSeparator);
  auto* hRow = new QHBoxLayout;
  lblCharacterSeparatorH = new QLabel("Character:", right);
  txtCharacterSeparatorH = new QLineEdit(right);
  txtCharacterSeparatorH->setObjectName("txtCharacterSeparatorH");
  hRow->addWidget(lblCharacterSeparatorH);
  hRow->addWidget(txtCharacterSeparatorH);
  hRow->addStretch();
  rv->addLayout(hRow);
  rv->addStretch();

  for (QLineEdit* e : {txtCharacterSeparatorR, txtCharacterSeparatorH, txtMissingValueCharacter}) e->setFixedWidth(30);
  for (QLineEdit* e : {txtFixedNumber, txtMissingValueNumber}) e->setFixedWidth(70);

  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  auto* panels = new QHBoxLayout;
  panels->addWidget(left, 1);
  panels->addWidget(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdOK);
  auto* v = new QVBoxLayout(this);
  v->addLayout(panels);
  v->addLayout(buttons);

  // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
  // moves a list must call the handler itself. It is also sent when the same entry is picked
  // again.
  connect(boxRecordFormat, qOverload<int>(&QComboBox::activated), this, &frmDataImportProperties::RecordFormatChosen);
  connect(boxNumberofHeaderRecords, qOverload<int>(&QComboBox::activated), this,
          &frmDataImportProperties::HeaderFormatChosen);
  connect(boxFieldNameSeparator, qOverload<int>(&QComboBox::activated), this,
          &frmDataImportProperties::FieldNameFormatChosen);
  connect(boxMissingValues, qOverload<int>(&QComboBox::activated), this, &frmDataImportProperties::MissingChosen);
  connect(updFixedNumberUp, &QToolButton::clicked, this, &frmDataImportProperties::FixedNumberUp);
  connect(updFixedNumberDown, &QToolButton::clicked, this, &frmDataImportProperties::FixedNumberDown);
  connect(cmdOK, &QPushButton::clicked, this, &frmDataImportProperties::cmdOK_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDataImportProperties::cmdCancel_Click);
  // The hints, the one-character boxes' keys, and the pointer on the window's own background or
  // on a panel's (both follow the pointer without a button held), which clears the status line.
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblRecordFormat, lblMissing, lblNumberofHeaderRecords, lblFixedNumber, lblColumnTitleSeparator,
           txtCharacterSeparatorR, txtCharacterSeparatorH, txtMissingValueNumber, txtMissingValueCharacter, cmdOK,
           cmdCancel})
    w->installEventFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{this, left, right}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  for (QComboBox* list : {boxRecordFormat, boxMissingValues, boxNumberofHeaderRecords, boxFieldNameSeparator})
    InstallChoiceOnlyList(list);
  // Each box stores its setting as it is left (the Accept routines keep a bad entry out); the
  // number boxes take the keys of a number only.
  const std::tuple<QLineEdit*, void (frmDataImportProperties::*)(), EntryKeys> boxes[] = {
      {txtCharacterSeparatorR, &frmDataImportProperties::AcceptCharacterSeparatorR, EntryKeys::Any},
      {txtCharacterSeparatorH, &frmDataImportProperties::AcceptCharacterSeparatorH, EntryKeys::Any},
      {txtFixedNumber, &frmDataImportProperties::AcceptFixedNumber, EntryKeys::Real},
      {txtMissingValueNumber, &frmDataImportProperties::AcceptMissingNumber, EntryKeys::Real},
      {txtMissingValueCharacter, &frmDataImportProperties::AcceptMissingCharacter, EntryKeys::Any}};
  // The lambda copies accept under its own name: C++17 does not let a lambda capture a structured
  // binding directly, and the copy must outlast this loop.
  for (const auto& [box, accept, keys] : boxes)
    InstallTextEntry(box, {[this, accept = accept](const QString&) {
                             (this->*accept)();
                             // The verdict is always to accept, because the routine just called
                             // has already dealt with the entry, putting the stored number back
                             // where the text could not be read.
                             return EntryVerdict::Accept();
                           },
                           {}, {}, keys});

  // Load.
  copy_ = B();
  // These four entries match missing types 0 to 3, so the index can be stored as it is. A fifth is
  // added below for tables.
  boxMissingValues->addItems({"None", "Numeric indicator", "Decimal point (\".\")", "Character indicator"});
  boxMissingValues->setCurrentIndex(-1);
  if (!table_) {
    boxRecordFormat->addItems({"Comma separated values", "Tab separated values",
                               "Space separated values (free format)", "Character separated values"});
    // The box must be filled before RecordFormatChosen runs: for entry 3 that handler takes the
    // delimiter from the box, and an empty box would overwrite the stored character with a blank.
    txtCharacterSeparatorR->setText(CharText(B().CharacterSeparator));
    // A stored value outside the list falls on the nearest entry, so 7 selects entry 3 and -1
    // selects entry 0. The handler then stores the clamped value.
    boxRecordFormat->setCurrentIndex(std::clamp(B().RecordFormat, 0, 3));
    RecordFormatChosen(boxRecordFormat->currentIndex());
    boxNumberofHeaderRecords->addItems({"None", "Varies (detect automatically)", "Fixed number (specified below)",
                                        "Fixed number (on record 2 of file)"});
    boxNumberofHeaderRecords->setCurrentIndex(std::clamp(B().HeaderFormat, 0, 3));
    HeaderFormatChosen(boxNumberofHeaderRecords->currentIndex());
    boxFieldNameSeparator->addItems({"No field names", "Same as for data records", "\"Quotes\"", "<Brackets>",
                                     "Comma ,", "Tab", "Space (free format)", "Character", "New line"});
    // Read only after HeaderFormatChosen, which may just have set the field name format to 0.
    boxFieldNameSeparator->setCurrentIndex(std::clamp(B().FieldNameFormat, 0, 8));
    FieldNameFormatChosen(boxFieldNameSeparator->currentIndex());
  } else {
    // A table's delimiters and header row are fixed, so each of these lists gets a single entry,
    // and its handler is run with 0 to bring the settings into line.
    boxRecordFormat->addItem("Table cells");
    boxRecordFormat->setCurrentIndex(0);
    RecordFormatChosen(0);
    boxNumberofHeaderRecords->addItem("1 (first row in table)");
    boxNumberofHeaderRecords->setCurrentIndex(0);
    HeaderFormatChosen(0);
    boxFieldNameSeparator->addItem("Table cells");
    boxFieldNameSeparator->setCurrentIndex(0);
    FieldNameFormatChosen(0);
    boxMissingValues->addItem("Blank table cell");
    // The casts give the braced list one element type, without which the loop would not compile.
    // These controls describe text delimiters and counts, which a table does not have.
    for (QWidget* w : {static_cast<QWidget*>(lblCharacterSeparatorR), static_cast<QWidget*>(txtCharacterSeparatorR),
                       static_cast<QWidget*>(lblFixedNumber), static_cast<QWidget*>(txtFixedNumber),
                       static_cast<QWidget*>(updFixedNumberUp), static_cast<QWidget*>(updFixedNumberDown),
                       static_cast<QWidget*>(lblCharacterSeparatorH), static_cast<QWidget*>(txtCharacterSeparatorH)})
      w->setVisible(false);
  }
  // The upper limit follows the list: 3 for text files and 4 for tables, whose extra entry is
  // "Blank table cell". Only the list is moved here; the stored type stays as it is.
  boxMissingValues->setCurrentIndex(std::clamp(B().MissingType, 0, boxMissingValues->count() - 1));
  txtMissingValueNumber->setText(ToQt(Sheet::FormatStored(B().NumericMissing)));
  txtMissingValueCharacter->setText(CharText(B().CharacterMissing));
  ShowMissingControls();
}

// Moves the preset to Custom unless it is one of those the new choice agrees with. With {1, 3},
// preset 3 stays and preset 4 becomes Custom; an empty list fits no preset. Custom itself is left
// alone, so undoing a change by hand does not bring the earlier preset back. The caller has to
// save afterwards.
void frmDataImportProperties::KeepPreset(std::initializer_list<int> kept) {
  int& code = B().InputFormatType;
  if (code == kPresetCustom) return;
  if (std::find(kept.begin(), kept.end(), code) == kept.end()) code = kPresetCustom;
}

void frmDataImportProperties::Save() { ConfigurationSettings("SAVE", "IMPORT"); }

// Works from the stored type, not from the list, so the type must be set before the call. Type 1
// shows the number box and type 3 the character box; for the others the label and both boxes are
// hidden.
void frmDataImportProperties::ShowMissingControls() {
  const int t = B().MissingType;
  lblMissingValueIndicator->setVisible(t == 1 || t == 3);
  lblMissingValueIndicator->setText(t == 3 ? "Character:" : "Value:");
  txtMissingValueNumber->setVisible(t == 1);
  txtMissingValueCharacter->setVisible(t == 3);
}

// Entries 0 to 2 bring their own delimiter, while entry 3 takes it from the character box, which
// is shown only then. Choosing Tab under preset 4 keeps that preset; under preset 1 it becomes
// Custom.
void frmDataImportProperties::RecordFormatChosen(int entry) {
  auto& b = B();
  bool showBox = false;
  switch (entry) {
    case 0: b.RecordFormat = 0; b.CharacterSeparator = ','; KeepPreset({1, 3}); break;
    case 1: b.RecordFormat = 1; b.CharacterSeparator = '\t'; KeepPreset({4}); break;
    case 2: b.RecordFormat = 2; b.CharacterSeparator = ' '; KeepPreset({0, 2}); break;
    case 3:
      b.RecordFormat = 3;
      b.CharacterSeparator = OneChar(txtCharacterSeparatorR->text());
      showBox = true;
      break;
    // An index outside the list, such as -1 for no selection, changes and saves nothing.
    default: return;
  }
  Save();
  if (showBox) {
    lblCharacterSeparatorR->setText("Character:");
    // Writes back what was really stored: "ab" becomes "a", and an empty box becomes a blank.
    txtCharacterSeparatorR->setText(CharText(b.CharacterSeparator));
  }
  lblCharacterSeparatorR->setVisible(showBox);
  txtCharacterSeparatorR->setVisible(showBox);
}

// Stores the way header records are counted and checks the preset against it. Detecting
// automatically fits preset 0, a fixed number fits 2 and 3, and a count on record 2 fits 1 and 4.
void frmDataImportProperties::HeaderFormatChosen(int entry) {
  auto& b = B();
  if (entry < 0 || entry > 3) return;
  b.HeaderFormat = entry;
  switch (entry) {
    case 0: KeepPreset({}); break;
    case 1: KeepPreset({0}); break;
    case 2: KeepPreset({2, 3}); break;
    case 3: KeepPreset({1, 4}); break;
  }
  if (b.HeaderFormat == 0 && b.HeaderNumFixed == 0) {
    // No header records: no field names either.
    b.FieldNameFormat = 0;
    b.InputFormatType = kPresetCustom;
    lblCharacterSeparatorH->setVisible(false);
    txtCharacterSeparatorH->setVisible(false);
    // During loading this handler runs before the name list is filled, so there may be no entry to
    // select yet. Moving the list does not run its handler, which is why the format is set and the
    // character box hidden here directly.
    if (boxFieldNameSeparator->count() > 0) boxFieldNameSeparator->setCurrentIndex(0);
  }
  Save();
  // Only "Fixed number (specified below)" needs the count and its arrows. A table has no such
  // entry, and its count controls stay hidden.
  const bool show = entry == 2 && !table_;
  if (show) txtFixedNumber->setText(QString::number(b.HeaderNumFixed));
  lblFixedNumber->setVisible(show);
  txtFixedNumber->setVisible(show);
  updFixedNumberUp->setVisible(show);
  updFixedNumberDown->setVisible(show);
}

// Stores the name delimiter and keeps the preset only where the two belong together: entry 4, the
// comma, fits preset 0 alone, while entries without a case of their own lead to Custom.
void frmDataImportProperties::FieldNameFormatChosen(int entry) {
  if (entry < 0 || entry > 8) return;
  B().FieldNameFormat = entry;
  switch (entry) {
    case 2: KeepPreset({3}); break;
    case 4: KeepPreset({0}); break;
    case 6: KeepPreset({2}); break;
    case 8: KeepPreset({1, 4}); break;
    default: KeepPreset({}); break;
  }
  Save();
  const bool show = entry == 7;
  // Unlike the record delimiter, the character here comes from the settings and fills the box; a
  // new one is stored when AcceptCharacterSeparatorH runs.
  if (show) txtCharacterSeparatorH->setText(CharText(B().FieldNameSeparator));
  lblCharacterSeparatorH->setVisible(show);
  txtCharacterSeparatorH->setVisible(show);
}

void frmDataImportProperties::MissingChosen(int entry) {
  auto& b = B();
  // Picking the current entry again must not count as a change; entry 2, for one, would otherwise
  // turn the preset into Custom.
  if (entry == b.MissingType) return;
  switch (entry) {
    case 0:
      b.MissingType = 0;
      // The character is stored along with the type and shown in its hidden box, so that a later
      // switch to "Character indicator", which reads that box, starts from a blank.
      b.CharacterMissing = ' ';
      txtMissingValueCharacter->setText(" ");
      KeepPreset({1, 4});
      break;
    case 1:
      // Takes up the number in the box, or restores the stored one if the text cannot be read,
      // before the box is shown. If this moves the preset to Custom, KeepPreset below leaves it
      // there.
      AcceptMissingNumber();
      b.MissingType = 1;
      KeepPreset({0, 4});
      break;
    case 2:
      b.MissingType = 2;
      b.CharacterMissing = '.';
      txtMissingValueCharacter->setText(".");
      KeepPreset({});
      break;
    case 3:
      b.MissingType = 3;
      b.CharacterMissing = OneChar(txtMissingValueCharacter->text());
      if (b.CharacterMissing != ' ' && b.InputFormatType != 2 && b.InputFormatType != 3)
        b.InputFormatType = kPresetCustom;
      break;
    default: return;  // "Blank table cell": nothing to store
  }
  Save();
  ShowMissingControls();
}

// Stores the typed record delimiter, and moves the list when the character has an entry of its
// own. A ";" is simply stored, a comma selects entry 0, a Tab entry 1 and a blank or empty box
// entry 2.
void frmDataImportProperties::AcceptCharacterSeparatorR() {
  auto& b = B();
  const QString t = Trimmed(txtCharacterSeparatorR->text());
  const OneCharacter c = OneChar(t);
  // The box routine also runs when nothing was changed; returning here keeps the preset and avoids
  // a needless save.
  if (SameCharNoCase(c, b.CharacterSeparator)) return;
  b.CharacterSeparator = c;
  txtCharacterSeparatorR->setText(CharText(c));
  if (c == ' ' || c == '\t') {
    const int entry = c == ' ' ? 2 : 1;
    boxRecordFormat->setCurrentIndex(entry);
    RecordFormatChosen(entry);
    // Set after the handler, which may have kept a matching preset and has already saved. The save
    // at the end is what stores this change.
    b.InputFormatType = kPresetCustom;
  } else if (c == ',') {
    boxRecordFormat->setCurrentIndex(0);
    RecordFormatChosen(0);
    // The handler has stored the delimiter, checked the preset and saved, so nothing is left to
    // do.
    return;
  }
  Save();
}

// Any new name delimiter moves the preset to Custom, with no exception for particular presets. An
// emptied box counts as a blank.
void frmDataImportProperties::AcceptCharacterSeparatorH() {
  auto& b = B();
  const OneCharacter c = OneChar(Trimmed(txtCharacterSeparatorH->text()));
  if (SameCharNoCase(c, b.FieldNameSeparator)) return;
  b.FieldNameSeparator = c;
  b.InputFormatType = kPresetCustom;
  Save();
}

void frmDataImportProperties::AcceptFixedNumber() {
  auto& b = B();
  const auto n = WholeNumber(txtFixedNumber->text());
  if (!n) {
    // Text that is not a usable number is replaced by the stored count, and the settings stay
    // untouched.
    txtFixedNumber->setText(QString::number(b.HeaderNumFixed));
    return;
  }
  // The header count stays within 0 to 64.
  const int value = static_cast<int>(std::clamp<long>(*n, 0, 64));
  // The box is rewritten even when the count is unchanged, so that it shows the value in force: 70
  // becomes 64, -3 becomes 0 and 2.4 becomes 2.
  txtFixedNumber->setText(QString::number(value));
  if (value == b.HeaderNumFixed) return;
  b.HeaderNumFixed = value;
  // Presets 2 and 3 go with exactly one header record. Going from 2 records to 1 under preset 2
  // keeps it, while going from 1 to 2 makes it Custom.
  const bool kept = (b.InputFormatType == 2 || b.InputFormatType == 3) && b.HeaderNumFixed == 1;
  if (!kept) b.InputFormatType = kPresetCustom;
  Save();
}

void frmDataImportProperties::AcceptMissingNumber() {
  auto& b = B();
  const auto v = TextToNumber(FromQt(txtMissingValueNumber->text()));
  if (!v) {
    txtMissingValueNumber->setText(ToQt(Sheet::FormatStored(b.NumericMissing)));
    return;
  }
  // Shows the number in the stored format before comparing, so a different spelling of the same
  // value is tidied up without touching the preset.
  txtMissingValueNumber->setText(ToQt(Sheet::FormatStored(*v)));
  if (*v == b.NumericMissing) return;
  b.NumericMissing = *v;
  b.InputFormatType = kPresetCustom;
  Save();
}

void frmDataImportProperties::AcceptMissingCharacter() {
  auto& b = B();
  const OneCharacter c = OneChar(txtMissingValueCharacter->text());
  if (SameCharNoCase(c, b.CharacterMissing)) return;
  b.CharacterMissing = c;
  // A decimal point has a missing type of its own, so typing "." here stores type 2 instead of
  // leaving a character indicator.
  if (c == '.') b.MissingType = 2;
  // Read after the new character is stored: presets 2 and 3 survive only a change back to a blank,
  // so typing "*" under either of them gives Custom.
  const bool kept = (b.InputFormatType == 2 || b.InputFormatType == 3) && b.CharacterMissing == ' ';
  if (!kept) b.InputFormatType = kPresetCustom;
  Save();
}

// Steps by writing the next count into the box and accepting it as if typed, so the limits, the
// preset check and the save stay in AcceptFixedNumber. With 3 stored the box gets "4"; at 64
// nothing happens.
void frmDataImportProperties::FixedNumberUp() {
  if (B().HeaderNumFixed >= 64) return;
  txtFixedNumber->setText(QString::number(B().HeaderNumFixed + 1));
  AcceptFixedNumber();
}

void frmDataImportProperties::FixedNumberDown() {
  // Stops at zero, the lower limit that AcceptFixedNumber also applies.
  if (B().HeaderNumFixed <= 0) return;
  txtFixedNumber->setText(QString::number(B().HeaderNumFixed - 1));
  AcceptFixedNumber();
}

void frmDataImportProperties::cmdOK_Click() {
  // A box still being edited counts as left.
  CommitTextEntry(focusWidget());
  // Tested only after the box is committed, since that entry may be what turns the preset into
  // Custom. The callback may be empty, and calling an empty std::function throws.
  if (B().InputFormatType == kPresetCustom && selectCustom_) selectCustom_();
  SaveDialogPosition(*this, objectName());
  done(QDialog::Accepted);
}

// Changes were saved as they were made, so cancelling has to restore the copy and save again. The
// busy state lasts until the dialog is done and keeps eventFilter from writing hints meanwhile.
void frmDataImportProperties::cmdCancel_Click() {
  SetBusy(true);
  // These are copies, not references, because the next assignment overwrites the whole record. The
  // file type and extension thus keep the values they have now, not those in the copy.
  const std::string type = B().InputFileType, ext = B().FileExtension;
  B() = copy_;
  B().InputFileType = type;
  B().FileExtension = ext;
  Save();
  SaveDialogPosition(*this, objectName());
  done(QDialog::Rejected);
  SetBusy(false);
}

// The default reject() would only close the window and leave the changes made so far in force.
void frmDataImportProperties::reject() { cmdCancel_Click(); }

void frmDataImportProperties::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool tips = State().preferences.ToolTips;
  // With tips switched off each control gets an empty text, which also clears a tip set at an
  // earlier showing.
  auto tip = [tips](QWidget* w, const char* text) { w->setToolTip(tips ? text : ""); };
  tip(boxRecordFormat, " Specify how values in file records are separated");
  tip(txtCharacterSeparatorR, " Character used to separate values");
  tip(boxMissingValues, " Specify how missing values are indicated");
  tip(txtMissingValueNumber, " Number to indicate missing value");
  tip(txtMissingValueCharacter, " Character to indicate missing value");
  tip(boxNumberofHeaderRecords, " Number of records (rows in file) that precede data");
  tip(txtFixedNumber, " Number of header records ");
  tip(boxFieldNameSeparator, " Specify how column names are separated");
  tip(txtCharacterSeparatorH, " Character used to separate names");
  tip(cmdOK, " Close window");
  tip(cmdCancel, " Close window without saving changes");
}

// Handles three things for the watched controls: a status hint when the pointer enters, clearing
// the line over the background, and the keys of the one-character boxes. Returning true consumes a
// key; the rest goes on to its normal handling.
bool frmDataImportProperties::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter && !IsBusy()) {
    const char* hint = nullptr;
    if (watched == lblRecordFormat) hint = "Choose how values within text file records are separated from each other";
    else if (watched == txtCharacterSeparatorR)
      hint = "Specify the character used to separate or delimit values in each record";
    else if (watched == lblMissing) hint = "Choose how missing values are represented";
    else if (watched == txtMissingValueNumber || watched == txtMissingValueCharacter)
      hint = "Specify the value used to denote missing values";
    else if (watched == lblNumberofHeaderRecords)
      hint = "Choose the number of header records (non-data text records) in the text file";
    else if (watched == lblFixedNumber) hint = "Specify the number of header records at the top of the data file";
    else if (watched == lblColumnTitleSeparator)
      hint = "Choose the characters used to separate column titles in last header record of text file";
    else if (watched == txtCharacterSeparatorH)
      hint = "Specify the character used to separate or delimit titles in the last header record";
    else if (watched == cmdOK) hint = "Accept file import parameters";
    else if (watched == cmdCancel) hint = "Discard changes and close window";
    // The dialog and its panels are watched too but have no hint, so the line is left alone for
    // them here.
    if (hint) SetStatusText(hint);
  }
  const bool backdrop = watched == this || qobject_cast<QGroupBox*>(watched);
  if (backdrop && !IsBusy() && PointerOnOwnBackground(watched, event)) SetStatusText("");
  const bool oneChar =
      watched == txtCharacterSeparatorR || watched == txtCharacterSeparatorH || watched == txtMissingValueCharacter;
  if (oneChar && event->type() == QEvent::KeyPress) {
    // Focus, leaving, Ctrl+Z and Esc are the entry helper's. A delimiter or indicator is one
    // printable character (any the keyboard types, "§" as well as ";") or a Tab.
    auto* edit = static_cast<QLineEdit*>(watched);
    auto* k = static_cast<QKeyEvent*>(event);
    // The filter sees the key before Qt uses it to move the focus, so Tab can be entered as a
    // delimiter instead of leaving the box.
    if (k->key() == Qt::Key_Tab) {
      edit->setText("\t");
      return true;
    }
    const QString t = k->text();
    // Counting code points rather than UTF-16 units lets a character made of a surrogate pair pass
    // as one. Control characters fail the print test.
    const QList<uint> codes = t.toUcs4();
    if (codes.size() == 1 && QChar::isPrint(static_cast<char32_t>(codes[0]))) {
      // The new character replaces the text instead of being added, so typing "a" and then "b"
      // leaves "b".
      edit->setText(t);
      return true;
    }
    // Deleting and Esc must still reach the box; other keys without a printable character, such as
    // the arrows, are swallowed by the line below.
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Escape) return false;
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zq
