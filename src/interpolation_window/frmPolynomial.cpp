// The polynomial trend terms dialog.
#include "interpolation_window/frmPolynomial.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QPushButton>

#include "core/analysis_state.h"
#include "core/status.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/small_dialogs.h"
#include "platform/dialog_runner_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Offers the five polynomial trend terms as check boxes in a modal dialog. The constructor saves
// the current driftTerms and ticks the boxes from TrendTermTicks; OK passes the ticks to
// ApplyTrendTermTicks, and Cancel writes the saved terms back. Both exits are guarded by closing_,
// rebuild the windows menu after closing, and end by raising the interpolation window if it
// exists, is shown and has a subwindow.
void KrigingWindowToFront() {
  if (frmKrig* k = frmKrig::Existing(); k && k->isShown() && k->subWindow()) k->subWindow()->raise();
}

}  // namespace

// The object name is set first because the dialog position is restored and saved under it.
frmPolynomial::frmPolynomial(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPolynomial");
  setWindowTitle("Polynomial Trend Terms");
  SetHelpContext(this, 105);
  setFont(QFont("Arial", 8));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setMouseTracking(true);
  auto* g = new QGridLayout(this);
  // Each check box is created as a child of the dialog, which therefore deletes it.
  auto box = [this](const char* caption, const char* name) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    return c;
  };
  chkXLinear = box("X Linear", "chkXLinear");
  chkYLinear = box("Y Linear", "chkYLinear");
  chkXQuadratic = box("X Quadratic", "chkXQuadratic");
  chkYQuadratic = box("Y Quadratic", "chkYQuadratic");
  chkXYQuadratic = box("XY Quadratic", "chkXYQuadratic");
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  g->addWidget(chkXLinear, 0, 0);
  g->addWidget(chkYLinear, 1, 0);
  g->addWidget(chkXQuadratic, 0, 1);
  g->addWidget(chkYQuadratic, 1, 1);
  g->addWidget(chkXYQuadratic, 2, 1);
  g->addWidget(cmdOK, 0, 2);
  g->addWidget(cmdCancel, 1, 2);
  g->setHorizontalSpacing(16);
  // The focus goes down the linear column, then down the quadratic one, and ends at the buttons.
  setTabOrder(chkXLinear, chkYLinear);
  setTabOrder(chkYLinear, chkXQuadratic);
  setTabOrder(chkXQuadratic, chkYQuadratic);
  setTabOrder(chkYQuadratic, chkXYQuadratic);
  setTabOrder(chkXYQuadratic, cmdOK);
  setTabOrder(cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // Load.
  RestoreDialogPosition(*this, objectName());
  // Copies the whole array of nine numbers, not just five ticks, so that Cancel can restore it
  // complete.
  saved_ = State().krgSettings.driftTerms;
  const std::array<bool, 5> ticks = krigwin::TrendTermTicks();
  // This order is shared with TrendTermTicks and with the array in cmdOK_Click. Index 2, for
  // example, is X Quadratic in both places; changing one list alone would attach ticks to the
  // wrong terms.
  QCheckBox* boxes[5] = {chkXLinear, chkYLinear, chkXQuadratic, chkYQuadratic, chkXYQuadratic};
  for (int i = 0; i < 5; ++i) boxes[i]->setChecked(ticks[i]);
}

void frmPolynomial::ShowDialog(QWidget* parent) {
  frmPolynomial dialog(parent);
  RunModalDialog(dialog);
}

void frmPolynomial::showEvent(QShowEvent* event) {
  const bool on = State().preferences.ToolTips;
  const std::pair<QWidget*, const char*> tips[] = {
      {chkXLinear, " Include X Linear term in polynomial trend model"},
      {chkYLinear, " Include Y Linear term in polynomial trend model"},
      {chkXQuadratic, " Include X Quadratic term in polynomial trend model"},
      {chkYQuadratic, " Include Y Quadratic term in polynomial trend model"},
      {chkXYQuadratic, " Include XY Quadratic term in polynomial trend model"},
      {cmdOK, " Close window and save changes"},
      {cmdCancel, " Close window without saving changes"}};
  // An empty string clears a tip when the preference is off.
  for (const auto& [w, tip] : tips) w->setToolTip(on ? QString(tip) : QString());
  QDialog::showEvent(event);
}

// Mouse tracking is on, so moves over the dialog's bare area arrive without a button held. A busy
// program keeps its own status text.
void frmPolynomial::mouseMoveEvent(QMouseEvent* event) {
  if (!IsBusy()) SetStatusText("Specify polynomial trend terms");
  QDialog::mouseMoveEvent(event);
}

void frmPolynomial::cmdOK_Click() {
  if (closing_) return;
  closing_ = true;
  SaveDialogPosition(*this, objectName());
  const std::array<bool, 5> ticks{chkXLinear->isChecked(), chkYLinear->isChecked(), chkXQuadratic->isChecked(),
                                  chkYQuadratic->isChecked(), chkXYQuadratic->isChecked()};
  // The flag is raised only when applying the ticks reports true; it is not cleared otherwise, so
  // an earlier change stays marked.
  if (krigwin::ApplyTrendTermTicks(ticks)) State().parametersChanged = true;
  accept();
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  KrigingWindowToFront();
}

void frmPolynomial::cmdCancel_Click() {
  if (closing_) return;
  closing_ = true;
  // Restores the settings before the dialog closes and the interpolation window comes forward.
  State().krgSettings.driftTerms = saved_;
  // Calls the base class by name, since the override below would lead back here and stop at
  // closing_.
  QDialog::reject();
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  KrigingWindowToFront();
}

void frmPolynomial::reject() { cmdCancel_Click(); }

}  // namespace zq
