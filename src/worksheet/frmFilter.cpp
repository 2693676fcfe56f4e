// The worksheet filter dialog (see frmFilter.h).
#include "worksheet/frmFilter.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/status.h"
#include "core/window_text.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/dialog_runner_qt.h"
#include "platform/text_entry_qt.h"
#include "worksheet/worksheet_commands.h"

namespace zq {

namespace {

// These tables run parallel and are indexed by the variable number v. The letters also become part
// of the object names, so v = 3 gives "lblWSZ2Min" and "cmdResetZ2"; changing a letter renames
// controls.
const char* const kNames[4] = {"X direction", "Y direction", "Z variate", "Z2 covariate"};
const char* const kLetters[4] = {"X", "Y", "Z", "Z2"};
const char* const kMinHints[4] = {"Minimum distance in X direction", "Minimum distance in Y direction",
                                  "Minimum Z value to use", "Minimum Z2 (covariate) value to use"};
const char* const kMaxHints[4] = {"Maximum distance in X direction", "Maximum distance in Y direction",
                                  "Maximum Z value to use", "Maximum Z2 (covariate) value to use"};
constexpr const char* kResetHint = "Reset all exclusions to default values";

// Display text in the number format of variable v. While a box is being edited it holds the text
// of Sheet::FormatStored instead.
QString Formatted(double value, int v) { return ToQt(FormatNumber(value, FilterFormat(v))); }

}  // namespace

// Builds the rows, then scans the sheet while still in the constructor, so that ShowFilter can ask
// loadFailed() before anything is shown. The bounds live in the shared state and are changed there
// while the dialog is open; openingBounds_ holds the copies needed to undo or detect changes.
frmFilter::frmFilter(const Sheet& sheet, QWidget* parent) : QDialog(parent) {
  setObjectName("frmFilter");
  setWindowTitle("Worksheet Filter (Records to be Used)");
  SetHelpContext(this, 88);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);

  auto* pnlMain = new QFrame(this);
  pnlMain->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(pnlMain);
  grid->setHorizontalSpacing(6);
  auto* range = new QLabel("<b>Range</b>", pnlMain);
  auto* rangeToUse = new QLabel("<b>Range to use</b>", pnlMain);
  range->setAlignment(Qt::AlignCenter);
  rangeToUse->setAlignment(Qt::AlignCenter);
  grid->addWidget(range, 0, 1, 1, 3);
  grid->addWidget(rangeToUse, 0, 4, 1, 3);
  for (int v = 0; v < 4; ++v) {
    const QString letter = kLetters[v];
    // Each variable's row lives in a panel of its own, so that an unassigned Y or Z2 row can
    // be hidden whole; the panels share the grid's columns through a nested grid.
    pnlRow[v] = new QFrame(pnlMain);
    if (v == 1) pnlRow[v]->setObjectName("pnlYDirection");
    auto* row = new QGridLayout(pnlRow[v]);
    row->setContentsMargins(0, 0, 0, 0);
    lblName[v] = new QLabel(kNames[v], pnlRow[v]);
    // Each row has a layout of its own, so the columns line up from row to row only because the
    // name, data and entry fields have the same fixed widths in every row.
    lblName[v]->setFixedWidth(90);
    if (v == 1) lblName[v]->setObjectName("lblYName");
    if (v == 3) lblName[v]->setObjectName("lblZ2name");
    lblDataMin[v] = new QLabel(pnlRow[v]);
    lblDataMax[v] = new QLabel(pnlRow[v]);
    lblDataMin[v]->setObjectName("lblWS" + letter + "Min");
    lblDataMax[v]->setObjectName("lblWS" + letter + "Max");
    for (QLabel* l : {lblDataMin[v], lblDataMax[v]}) {
      l->setFixedWidth(85);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setFrameShape(QFrame::Panel);
      l->setFrameShadow(QFrame::Sunken);
    }
    txtMin[v] = new QLineEdit(pnlRow[v]);
    txtMax[v] = new QLineEdit(pnlRow[v]);
    txtMin[v]->setObjectName("txtWSUser" + letter + "Min");
    txtMax[v]->setObjectName("txtWSUser" + letter + "Max");
    for (QLineEdit* e : {txtMin[v], txtMax[v]}) {
      e->setFixedWidth(90);
      e->setAlignment(Qt::AlignRight);
      // Captured by value together with v and e, because the callbacks below run long after this
      // loop has ended.
      const bool isMin = e == txtMin[v];
      // The bound is checked and stored as the box is left; it is edited at full precision.
      auto bound = [v, isMin] { return isMin ? FilterMin(v) : FilterMax(v); };
      // The first callback commits the typed text and rewrites the box from the value
      // CommitFilterBound returns, so the box shows what was stored rather than what was typed. It
      // accepts in every case. The other two supply the display text and the editing text, and
      // both read the bound afresh, so they follow a reset.
      InstallTextEntry(e, {[e, v, isMin](const QString& text) {
                             const double stored = CommitFilterBound(v, isMin, FromQt(text), State().textBeforeEdit);
                             e->setText(Formatted(stored, v));
                             return EntryVerdict::Accept();
                           },
                           [bound, v] { return Formatted(bound(), v); },
                           [bound] { return ToQt(Sheet::FormatStored(bound())); }, EntryKeys::Real});
    }
    // Even slots hold the dash between the data limits, odd slots the one between the entry boxes:
    // Z (v = 2) uses 4 and 5.
    dashes_[2 * v] = new QLabel("-", pnlRow[v]);
    dashes_[2 * v + 1] = new QLabel("-", pnlRow[v]);
    cmdReset[v] = new QPushButton("Reset", pnlRow[v]);
    cmdReset[v]->setObjectName("cmdReset" + letter);
    row->addWidget(lblName[v], 0, 0);
    row->addWidget(lblDataMin[v], 0, 1);
    row->addWidget(dashes_[2 * v], 0, 2);
    row->addWidget(lblDataMax[v], 0, 3);
    row->setColumnMinimumWidth(4, 12);
    row->addWidget(txtMin[v], 0, 5);
    row->addWidget(dashes_[2 * v + 1], 0, 6);
    row->addWidget(txtMax[v], 0, 7);
    row->addWidget(cmdReset[v], 0, 8);
    // Row 0 holds the headings, so variable v goes to row v + 1.
    grid->addWidget(pnlRow[v], v + 1, 0, 1, 8);
    connect(cmdReset[v], &QPushButton::clicked, this, [this, v] { ResetVariable(v); });
  }
  cmdResetAll = new QPushButton("&Reset All", this);
  cmdOK = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdResetAll);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlMain);
  layout->addLayout(buttons);
  // The window follows its size hint, so it shrinks when Fill hides a row.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The window and its panels clear the line on their own background.
  auto* hints = new PointerHints(this);
  for (int v = 0; v < 4; ++v) {
    hints->Control(txtMin[v], std::string(kMinHints[v])).Control(txtMax[v], std::string(kMaxHints[v]));
    hints->Control(cmdReset[v], std::string(kResetHint)).Area(pnlRow[v], "");
  }
  hints->Control(cmdResetAll, std::string(kResetHint))
      .Control(cmdOK, "Enact changes and exit filter")
      .Control(cmdCancel, "Discard changes and close window")
      .Area(pnlMain, "")
      .Area(this, "");
  connect(cmdResetAll, &QPushButton::clicked, this, &frmFilter::cmdResetAll_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmFilter::cmdOK_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmFilter::cmdCancel_Click);

  // Loading: keep the bounds, find the data ranges, fill unset bounds and the window.
  auto& s = State();
  SetBusy(true);
  // The copies are taken before the scan, ahead of the filling of unset bounds. Cancel therefore
  // returns such a bound to its unset value, and OK counts a filled bound as a change even if
  // nothing was typed.
  for (int v = 0; v < 4; ++v) {
    openingBounds_[2 * v] = FilterMin(v);
    openingBounds_[2 * v + 1] = FilterMax(v);
  }
  auto& progress = Services::Progress();
  bool progressShown = false;
  // The progress display opens on the first call, so a scan that never reports shows none. Row 50
  // of 200 gives 0.25; a last row of 0 gives 1.0 instead of a division by zero. Returning true
  // asks the scan to stop.
  const FilterScanResult r = FindFilterDataRanges(sheet, [&](int row, int last) {
    if (!progressShown) {
      progress.Begin("", "Finding minimum and maximum values.....");
      progressShown = true;
    }
    progress.SetValue(last > 0 ? static_cast<double>(row) / last : 1.0);
    return progress.CancelRequested() || s.cancelFlag;
  });
  // Both failure branches leave the rows unfilled and still run on to the clean-up below, so the
  // busy state and the progress display end on every outcome.
  if (r.outcome == FilterScanOutcome::NoValidValues) {
    MsgBox(NoValidValuesMessage(r.column), titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    s.cancelFlag = true;
    loadFailed_ = true;
  } else if (r.outcome == FilterScanOutcome::Cancelled) {
    s.cancelFlag = true;
    loadFailed_ = true;
  } else {
    Fill();
  }
  SetBusy(false);
  SetStatusText("");
  if (progressShown) progress.End();
}

void frmFilter::ShowBounds(int v) {
  txtMin[v]->setText(Formatted(FilterMin(v), v));
  txtMax[v]->setText(Formatted(FilterMax(v), v));
}

// A column number below 1 means unassigned. Such a row is blanked on screen only; its bounds in
// the state are not touched.
void frmFilter::Fill() {
  for (int v = 0; v < 4; ++v) {
    const bool assigned = FilterColumn(v) >= 1;
    if (assigned) {
      lblDataMin[v]->setText(Formatted(DataMin(v), v));
      lblDataMax[v]->setText(Formatted(DataMax(v), v));
      ShowBounds(v);
    } else {
      lblDataMin[v]->clear();
      lblDataMax[v]->clear();
      txtMin[v]->clear();
      txtMax[v]->clear();
    }
    // X and Z rows stay visible even when blank, while an unassigned Y or Z2 row disappears with
    // its panel.
    pnlRow[v]->setVisible(assigned || v == 0 || v == 2);
  }
}

// The position is restored under objectName(), the same key OK and Cancel save it with, so
// renaming the dialog loses the remembered place.
void frmFilter::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RestoreDialogPosition(*this, objectName());
  const bool tips = State().preferences.ToolTips;
  auto tip = [tips](const QString& t) { return tips ? t : QString(); };
  for (int v = 0; v < 4; ++v) {
    const QString letter = kLetters[v];
    txtMin[v]->setToolTip(tip(" Specify minimum value to use for " + letter));
    txtMax[v]->setToolTip(tip(" Specify maximum value to use for " + letter));
    cmdReset[v]->setToolTip(tip(" Reset filter range to " + letter + " data range"));
  }
  cmdResetAll->setToolTip(tip(" Reset all filter ranges to data range"));
  cmdOK->setToolTip(tip(" Close window"));
  cmdCancel->setToolTip(tip(" Close window without saving settings"));
}

// Writes the state at once and then refreshes the boxes from it. openingBounds_ is left alone, so
// Cancel can still undo a reset.
void frmFilter::ResetVariable(int v) {
  ResetFilterToDataRange(v);
  ShowBounds(v);
}

void frmFilter::cmdResetAll_Click() {
  State().cancelFlag = false;
  for (int v = 0; v < 4; ++v) ResetVariable(v);
}

void frmFilter::cmdOK_Click() {
  if (closing_) return;
  // If focus is still in an entry box, its text has not been committed yet. This must come before
  // the comparison below, or the last edit would be missed.
  CommitTextEntry(focusWidget());
  closing_ = true;
  auto& s = State();
  bool changed = false;
  // Compares end values, not edits: with an opening maximum of 100, entering 90 counts as a
  // change, but entering 90 and then 100 again does not.
  for (int v = 0; v < 4; ++v)
    if (FilterMin(v) != openingBounds_[2 * v] || FilterMax(v) != openingBounds_[2 * v + 1]) changed = true;
  SaveDialogPosition(*this, objectName());
  // An OK that changed nothing is reported just like a cancel.
  s.cancelFlag = !changed;
  if (changed) s.parametersChanged = true;
  accept();
}

// Edits and resets have already reached the state, so cancelling means writing the opening values
// back. closing_ lets only the first of OK and Cancel take effect.
void frmFilter::cmdCancel_Click() {
  if (closing_) return;
  closing_ = true;
  for (int v = 0; v < 4; ++v) {
    FilterMin(v) = openingBounds_[2 * v];
    FilterMax(v) = openingBounds_[2 * v + 1];
  }
  State().cancelFlag = true;
  SaveDialogPosition(*this, objectName());
  // The base version must be named here. A plain reject() would call the override, which leads
  // back to this method, where closing_ makes it return with the window still open.
  QDialog::reject();
}

// Without this override, Esc would close the window and leave the edited bounds in force.
void frmFilter::reject() { cmdCancel_Click(); }

// A failed load returns without showing the window; the constructor has set cancelFlag by then, so
// callers see the same result as for Cancel.
void frmFilter::ShowFilter(const Sheet& sheet, QWidget* parent) {
  frmFilter dialog(sheet, parent);
  if (dialog.loadFailed()) return;
  RunModalDialog(dialog);
}

}  // namespace zq
