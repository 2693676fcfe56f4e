// The Sample Details window.
#include "posting/frmPostingSampleDetails.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "posting/sample_details.h"

namespace zq {

frmPostingSampleDetails::frmPostingSampleDetails(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPostingSampleDetails");
  setWindowTitle("Sample Details");
  SetHelpContext(this, 63);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 8, 16, 10);
  layout->setSpacing(2);
  for (int i = 0; i < 9; ++i) {
    lblSample[i] = new QLabel(this);
    lblSample[i]->setObjectName(QString("lblSample%1").arg(i + 1));
    lblSample[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblSample[i]);
  }
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  layout->addSpacing(6);
  layout->addWidget(cmdOK, 0, Qt::AlignRight);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  const AnalysisState& s = State();
  const auto which = PostingChartOfForm(s.clickedPointWindow);
  const std::vector<std::string> lines =
      which ? SampleDetailsLines(*which, s.clickedPointIndex) : std::vector<std::string>{};
  for (int i = 0; i < 9; ++i) {
    const bool used = i < static_cast<int>(lines.size());
    lblSample[i]->setVisible(used);
    if (used) lblSample[i]->setText(ToQt(lines[i]));
  }
  cmdOK->setToolTip(s.preferences.ToolTips ? " Close window" : "");
  setMinimumWidth(220);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPostingSampleDetails::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RestoreDialogPosition(*this, objectName());
}

void frmPostingSampleDetails::done(int result) {
  SaveDialogPosition(*this, objectName());
  QDialog::done(result);
}

void ShowPostingSampleDetails(QWidget* parent) {
  frmPostingSampleDetails dialog(parent);
  RunModalDialog(dialog);
}

}  // namespace zq
