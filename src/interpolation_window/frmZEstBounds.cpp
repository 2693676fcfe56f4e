// The Z estimate boundaries dialog.
#include "interpolation_window/frmZEstBounds.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Edits the lower and upper limit for estimated Z in a modal dialog, beside the range of the data.
// Each box hands its text to model_ through entry rules, and after a change both boxes are
// rewritten from the model. OK commits the focused box before closing, while Cancel tells the
// model to undo; closing_ lets only one exit run. User edits, Reset and a changed model on OK each
// raise parametersChanged. Status hints and tool tips come from a table matched by object name.
struct Hint {
  // Compared with the object names set in the constructor; an entry that matches no widget has no
  // effect.
  const char* name;
  const char* hint;  // null: the status line is left as it is
  const char* tip;
};
const Hint kHints[] = {
    {"cmdOK", "Enact changes and exit", " Close window"},
    {"cmdCancel", "Discard changes and close window", " Close window without saving settings"},
    {"cmdResetZ", "Reset Z estimate range to Z data range", " Reset Z estimate range to Z data range"},
    {"txtZEstMin", nullptr, " Specify minimum value to use for Z estimate"},
    {"txtZEstMax", "Maximum interpolation value for Z", " Specify maximum value to use for Z estimate"},
};

}  // namespace

// The model is loaded at the end, when the labels and boxes that show its texts exist.
frmZEstBounds::frmZEstBounds(QWidget* parent) : QDialog(parent) {
  setObjectName("frmZEstBounds");
  setWindowTitle("Z Estimate Boundaries");
  SetHelpContext(this, 85);
  setFont(QFont("Arial", 8));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* SSPanel4 = new QWidget(this);
  SSPanel4->setObjectName("SSPanel4");
  SSPanel4->setMouseTracking(true);
  // The filter on the panel clears the status line when the mouse is over bare ground.
  SSPanel4->installEventFilter(this);
  auto* outer = new QGridLayout(this);
  // Without margins the panel fills the dialog, so no uncovered strip escapes its event filter.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(SSPanel4);
  auto* g = new QGridLayout(SSPanel4);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(8);
  g->addWidget(new QLabel("Z Data Range", SSPanel4), 0, 0, 1, 3, Qt::AlignHCenter);
  g->addWidget(new QLabel("Range to Use for Estimated Z", SSPanel4), 0, 4, 1, 3, Qt::AlignHCenter);
  lblZMin = new QLabel(SSPanel4);
  lblZMin->setObjectName("lblZMin");
  lblZMin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblZMax = new QLabel(SSPanel4);
  lblZMax->setObjectName("lblZMax");
  for (QLabel* l : {lblZMin, lblZMax}) l->setMinimumWidth(80);
  txtZEstMin = new QLineEdit(SSPanel4);
  txtZEstMin->setObjectName("txtZEstMin");
  txtZEstMax = new QLineEdit(SSPanel4);
  txtZEstMax->setObjectName("txtZEstMax");
  for (QLineEdit* b : {txtZEstMin, txtZEstMax}) {
    b->setAlignment(Qt::AlignRight);
    b->setFixedWidth(80);
  }
  cmdResetZ = new QPushButton("&Reset", SSPanel4);
  cmdResetZ->setObjectName("cmdResetZ");
  g->addWidget(lblZMin, 1, 0);
  g->addWidget(new QLabel("-", SSPanel4), 1, 1);
  g->addWidget(lblZMax, 1, 2);
  // An empty column that separates the data range from the range to use.
  g->setColumnMinimumWidth(3, 16);
  g->addWidget(txtZEstMin, 1, 4);
  g->addWidget(new QLabel("-", SSPanel4), 1, 5);
  g->addWidget(txtZEstMax, 1, 6);
  g->addWidget(cmdResetZ, 1, 7);
  auto* buttons = new QHBoxLayout;
  cmdCancel = new QPushButton("&Cancel", SSPanel4);
  cmdCancel->setObjectName("cmdCancel");
  cmdOK = new QPushButton("&OK", SSPanel4);
  cmdOK->setObjectName("cmdOK");
  buttons->addStretch(1);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdOK);
  buttons->addStretch(1);
  g->addLayout(buttons, 2, 0, 1, 8);
  setTabOrder(txtZEstMin, txtZEstMax);
  setTabOrder(txtZEstMax, cmdResetZ);
  setTabOrder(cmdResetZ, cmdCancel);
  setTabOrder(cmdCancel, cmdOK);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdResetZ, &QPushButton::clicked, this, [this] { cmdResetZ_Click(); });
  for (const Hint& h : kHints)
    if (QWidget* w = findChild<QWidget*>(h.name)) {
      w->installEventFilter(this);
      w->setMouseTracking(true);
      // Keeps moves over a child from reaching the panel, which would clear the status line. This
      // also leaves the line unchanged over txtZEstMin, which has no hint.
      w->setAttribute(Qt::WA_NoMousePropagation);
    }

  // The first pass sets up the minimum box, the second the maximum. The rules copy upper because
  // they run after the loop has ended.
  for (bool upper : {false, true}) {
    QLineEdit* box = upper ? txtZEstMax : txtZEstMin;
    TextEntryRules rule;
    rule.keys = EntryKeys::Real;
    rule.fullText = [this, upper] { return ToQt(model_.FullValueText(upper)); };
    // Refuse is returned only for a refused entry; an unchanged value is accepted without touching
    // the boxes.
    rule.check = [this, upper](const QString& text) {
      const auto e = upper ? model_.EnterMax(FromQt(text)) : model_.EnterMin(FromQt(text));
      // Both boxes are refreshed, whichever was edited, so the pair shown is the pair the model
      // holds.
      if (e == krigwin::ZBoundsModel::Entry::Changed) {
        txtZEstMin->setText(ToQt(model_.minText()));
        txtZEstMax->setText(ToQt(model_.maxText()));
      }
      return e == krigwin::ZBoundsModel::Entry::Refused ? EntryVerdict::Refuse() : EntryVerdict::Accept();
    };
    rule.shownText = [this, upper] { return ToQt(upper ? model_.maxText() : model_.minText()); };
    InstallTextEntry(box, std::move(rule));
    // textEdited fires for user input but not for setText, so loading the texts below does not
    // mark the parameters as changed.
    connect(box, &QLineEdit::textEdited, this, [] { State().parametersChanged = true; });
  }

  // Load.
  RestoreDialogPosition(*this, objectName());
  // Must come before the four texts are read from the model.
  model_.Load();
  lblZMin->setText(ToQt(model_.dataMinText()));
  lblZMax->setText(ToQt(model_.dataMaxText()));
  txtZEstMin->setText(ToQt(model_.minText()));
  txtZEstMax->setText(ToQt(model_.maxText()));
}

void frmZEstBounds::SetWindowCaption() { SetAnalysisWindowCaption(this, "Z Estimation Bounds", "Z"); }

// The dialog is a local object, so it still exists when the exit handlers go on working after
// accept() or reject().
void frmZEstBounds::ShowDialog(QWidget* parent) {
  frmZEstBounds dialog(parent);
  RunModalDialog(dialog);
}

void frmZEstBounds::showEvent(QShowEvent* event) {
  const bool on = State().preferences.ToolTips;
  // Tips are set anew at each showing, and an empty string removes them when the preference is
  // off.
  for (const Hint& h : kHints)
    if (QWidget* w = findChild<QWidget*>(h.name)) w->setToolTip(on ? QString(h.tip) : QString());
  QDialog::showEvent(event);
}

// Events are watched, not consumed: the base class gets each of them.
bool frmZEstBounds::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    // The panel's name is not in kHints, so the loop below cannot overwrite the cleared line.
    if (watched->objectName() == "SSPanel4") SetStatusText("");
    for (const Hint& h : kHints)
      if (watched->objectName() == h.name && h.hint) SetStatusText(h.hint);
  }
  return QDialog::eventFilter(watched, event);
}

void frmZEstBounds::cmdResetZ_Click() {
  model_.Reset();
  txtZEstMin->setText(ToQt(model_.minText()));
  txtZEstMax->setText(ToQt(model_.maxText()));
  // Set by hand, because the setText calls above do not emit textEdited.
  State().parametersChanged = true;
}

void frmZEstBounds::cmdOK_Click() {
  // Testing closing_ first avoids committing a second time during closing. A failed commit keeps
  // the dialog open with closing_ still false.
  if (closing_ || !CommitTextEntry(focusWidget())) return;
  closing_ = true;
  SaveDialogPosition(*this, objectName());
  accept();
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  // Catches a change in the model whatever its source; the flag is only raised here, not lowered.
  if (model_.Changed()) State().parametersChanged = true;
  // Removes the hint left by the mouse passing over OK.
  SetStatusText("");
}

void frmZEstBounds::cmdCancel_Click() {
  if (closing_) return;
  closing_ = true;
  // Entries reach the model as they are accepted, so closing alone would not discard them.
  model_.Cancel();
  SaveDialogPosition(*this, objectName());
  // The base version is named because the override would call this method again without closing
  // anything.
  QDialog::reject();
  SetStatusText("");
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
}

// Sends Esc and the close box through the same undo as the Cancel button.
void frmZEstBounds::reject() { cmdCancel_Click(); }

}  // namespace zq
