// The sample details window of a cloud pair and the masking of one of its samples.
#include "cloud/frmCloudSampleDetails.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "autocorrelation/frmAutocor.h"
#include "cloud/cloud_details.h"
#include "cloud/frmCloud.h"
#include "cloud/frmCloudMaskWarning.h"
#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "platform/Worksheet.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "semivariance/semivariance_vars.h"
#include "shell/frmTop.h"
#include "worksheet/frmDataWS.h"

namespace zq {

namespace {
int& OpenCount() {
  static int n = 0;
  return n;
}
}  // namespace

bool& CloudMaskWarningOff() {
  static bool off = false;
  return off;
}

frmCloudSampleDetails::frmCloudSampleDetails(QWidget* parent) : QDialog(parent) {
  ++OpenCount();
  setObjectName("frmCloudSampleDetails");
  setWindowTitle("Sample Details");
  SetHelpContext(this, 195);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  // The controls stand where they were designed (twips); the labels size themselves to
  // their text.
  auto twips = [this](int t) { return TwipsToPixels(this, t); };
  auto label = [&](const char* name, const char* text, int left, int top) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->move(twips(left), twips(top));
    return l;
  };
  auto button = [&](const char* name, const char* text, int left, int top) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(twips(left), twips(top), twips(795), std::max(twips(240), b->fontMetrics().height() + 4));
    return b;
  };
  lblHeadRecord = label("lblHeadRecord", "Head Record Nr:", 120, 120);
  lblHeadZ = label("lblHeadZ", "Z value:", 120, 360);
  cmdMaskHead = button("cmdMaskHead", "Mask", 200, 600);
  lblTailRecord = label("lblTailRecord", "Tail Record Nr:", 120, 960);
  lblTailZ = label("lblTailZ", "Z value:", 120, 1200);
  cmdMaskTail = button("cmdMaskTail", "Mask", 200, 1440);
  lblSeparation = label("lblSeparation", "Separation Distance |h|:", 120, 1800);
  lblVariance = label("lblVariance", "Variance:", 120, 2040);
  cmdOK = button("cmdOK", "&OK", 1080, 2280);
  // The mouse over the window's own area clears the status line.
  setMouseTracking(true);

  const std::vector<std::string> lines = CloudSampleDetailsLines(State().clickedPointIndex);
  QLabel* labels[6] = {lblHeadRecord, lblHeadZ, lblTailRecord, lblTailZ, lblSeparation, lblVariance};
  int right = 0;
  for (std::size_t i = 0; i < lines.size() && i < 6; ++i) labels[i]->setText(ToQt(lines[i]));
  for (QLabel* l : labels) {
    l->adjustSize();
    right = std::max(right, l->geometry().right() + 1);
  }
  // The designed size, wider only where a line would be cut or where the caption would not
  // read whole in a title bar that also holds the frame's icon and its buttons (a window
  // manager may draw minimise and maximise buttons beside the close box whatever the window
  // asks for; they take about 1800 twips).
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const int caption = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + twips(1800);
  setFixedSize(std::max({twips(3015), right + twips(120), caption}), twips(2595));
  cmdMaskHead->setEnabled(!lines.empty());
  cmdMaskTail->setEnabled(!lines.empty());

  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdMaskHead, &QPushButton::clicked, this, [this] {
    maskEnd_ = "Head";
    accept();
  });
  connect(cmdMaskTail, &QPushButton::clicked, this, [this] {
    maskEnd_ = "Tail";
    accept();
  });
  const bool tips = State().preferences.ToolTips;
  cmdMaskHead->setToolTip(tips ? " Remove head value (data record) from analysis" : "");
  cmdMaskTail->setToolTip(tips ? " Remove tail value (data record) from analysis" : "");
  cmdOK->setToolTip(tips ? " Close window" : "");
}

frmCloudSampleDetails::~frmCloudSampleDetails() { --OpenCount(); }

bool frmCloudSampleDetails::IsOpen() { return OpenCount() > 0; }

void frmCloudSampleDetails::mouseMoveEvent(QMouseEvent* event) {
  if (!IsBusy()) SetStatusText("");
  QDialog::mouseMoveEvent(event);
}

void frmCloudSampleDetails::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RestoreDialogPosition(*this, objectName());
}

void frmCloudSampleDetails::done(int result) {
  SaveDialogPosition(*this, objectName());
  QDialog::done(result);
}

std::string ShowCloudSampleDetails(QWidget* parent) {
  frmCloudSampleDetails dialog(parent);
  RunModalDialog(dialog);
  return dialog.maskEnd();
}

void MaskCloudPairSample(const std::string& end) {
  AnalysisState& st = State();
  QWidget* parent = frmTop::Instance();
  if (!CloudMaskWarningOff() && !RunCloudMaskWarning(parent)) return;
  const bool head = EqualsNoCase(end, "Head");
  // The target is taken before the resets empty the pair list.
  const CloudMaskTarget target = CloudMaskTargetOf(st.clickedPointIndex, head);
  const int variable = st.cloudVariable, lagClass = st.cloudLagClass, direction = st.cloudDirection,
            mode = st.cloudScattergramMode;
  frmDataWS* ws = frmDataWS::Instance();
  if (!target.refusal.empty() || !CloudMaskCellHolds(ws->ssData->sheet(), target)) {
    MsgBox(!target.refusal.empty()
               ? target.refusal
               : "Sorry, row " + std::to_string(target.row) +
                     " of the data worksheet no longer holds the value of this sample (the worksheet has changed "
                     "since the variance cloud was drawn); nothing was masked.",
           titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    return;
  }
  SetBusy(true);
  ws->MakeCellMissing("YES", target.row, target.column);
  st.parametersChanged = true;
  // The data-change reset (statistics, the calculated semivariances, which close this cloud
  // window and its listing, and the interpolation settings), then the rebuild.
  ws->DataChanged(false);
  ws->cmdRecalc_Click();
  if (!st.dataBuilt || st.wsRebuildNeeded) {
    SetBusy(false);
    MsgBox("The data arrays could not be rebuilt after the sample was masked; the variograms were not "
           "recalculated. See the Data Worksheet window.",
           titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    return;
  }
  // The variable's Calculate, as its button runs it: the semivariances of the rebuilt data,
  // and the autocorrelation window in front of the data worksheet; the cloud comes before it.
  const auto v = static_cast<AnalysisVariable>(variable);
  frmAutocor::PressCalculate(v);
  st.cloudVariable = variable, st.cloudLagClass = lagClass, st.cloudDirection = direction;
  st.cloudScattergramMode = mode;
  if (VarsOf(st, v).lag.calculated) {
    frmCloud* cloud = frmCloud::Instance();
    cloud->FormCloudSet();
    cloud->ShowWindow();
  }
  SetBusy(false);
}

}  // namespace zq
