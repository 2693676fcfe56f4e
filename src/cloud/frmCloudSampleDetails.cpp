// The sample details window of a cloud pair and the masking of one of its samples.
#include "cloud/frmCloudSampleDetails.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
#include "semivariance/semivariance_calc.h"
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
  auto label = [this](const char* name, const char* text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  lblHeadRecord = label("lblHeadRecord", "Head Record Nr:");
  lblHeadZ = label("lblHeadZ", "Z value:");
  lblTailRecord = label("lblTailRecord", "Tail Record Nr:");
  lblTailZ = label("lblTailZ", "Z value:");
  lblSeparation = label("lblSeparation", "Separation Distance |h|:");
  lblVariance = label("lblVariance", "Variance:");
  cmdMaskHead = new QPushButton("Mask", this);
  cmdMaskHead->setObjectName("cmdMaskHead");
  cmdMaskTail = new QPushButton("Mask", this);
  cmdMaskTail->setObjectName("cmdMaskTail");
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 10);
  layout->setSpacing(3);
  layout->addWidget(lblHeadRecord);
  layout->addWidget(lblHeadZ);
  layout->addWidget(cmdMaskHead, 0, Qt::AlignLeft);
  layout->addSpacing(6);
  layout->addWidget(lblTailRecord);
  layout->addWidget(lblTailZ);
  layout->addWidget(cmdMaskTail, 0, Qt::AlignLeft);
  layout->addSpacing(6);
  layout->addWidget(lblSeparation);
  layout->addWidget(lblVariance);
  layout->addSpacing(6);
  layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(200);

  const std::vector<std::string> lines = CloudSampleDetailsLines(State().clickedPointIndex);
  QLabel* labels[6] = {lblHeadRecord, lblHeadZ, lblTailRecord, lblTailZ, lblSeparation, lblVariance};
  for (std::size_t i = 0; i < lines.size() && i < 6; ++i) labels[i]->setText(ToQt(lines[i]));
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
  bool failed = false;
  const auto v = static_cast<AnalysisVariable>(variable);
  const CalcOutcome calc = CalculateVariable(v, "fromSemivar", failed);
  st.cloudVariable = variable, st.cloudLagClass = lagClass, st.cloudDirection = direction;
  st.cloudScattergramMode = mode;
  if (calc == CalcOutcome::Completed) {
    frmCloud* cloud = frmCloud::Instance();
    cloud->FormCloudSet();
    cloud->ShowWindow();
  }
  SetBusy(false);
}

}  // namespace zq
