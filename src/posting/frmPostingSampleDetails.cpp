// The Sample Details window.
#include "posting/frmPostingSampleDetails.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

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
  for (int i = 0; i < 9; ++i) {
    lblSample[i] = new QLabel(this);
    lblSample[i]->setObjectName(QString("lblSample%1").arg(i + 1));
    lblSample[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  const AnalysisState& s = State();
  const auto which = PostingChartOfForm(s.clickedPointWindow);
  const std::vector<std::string> lines =
      which ? SampleDetailsLines(*which, s.clickedPointIndex) : std::vector<std::string>{};
  // The lines stand one under the other without gaps; OK stands level with the last one, at
  // the right, and the window is as wide as the widest line with room for OK beside it.
  auto twips = [this](int t) { return TwipsToPixels(this, t); };
  const int left = twips(240);
  int widest = 0, lastTop = 120;  // twips
  for (int i = 0; i < 9; ++i) {
    const bool used = i < static_cast<int>(lines.size());
    lblSample[i]->setVisible(used);
    if (!used) continue;
    lblSample[i]->setText(ToQt(lines[i]));
    lblSample[i]->adjustSize();
    lastTop = 120 + 240 * i;
    lblSample[i]->move(left, twips(lastTop));
    widest = std::max(widest, lblSample[i]->width());
  }
  cmdOK->resize(twips(795), std::max(twips(240), cmdOK->fontMetrics().height() + 4));
  const int width = cmdOK->width() + left + widest + twips(800);
  // The form's height counts its title bar, which the window system adds here.
  const int height = twips(lastTop + 720 - s.captionHeight);
  cmdOK->move(width - cmdOK->width() - twips(250), twips(lastTop));
  setFixedSize(width, std::max(height, cmdOK->geometry().bottom() + twips(120)));
  cmdOK->setToolTip(s.preferences.ToolTips ? " Close window" : "");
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
