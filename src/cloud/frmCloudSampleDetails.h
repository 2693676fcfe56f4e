// frmCloudSampleDetails ("Sample Details"): the two samples of the cloud pair clicked last
// (clickedPointIndex), their values, separation and pair value, with a Mask button beside
// each sample; shown modally.
#pragma once

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace zq {

class frmCloudSampleDetails : public QDialog {
  Q_OBJECT
 public:
  explicit frmCloudSampleDetails(QWidget* parent = nullptr);
  ~frmCloudSampleDetails() override;
  // Whether a details window is open (the chart's hover rests meanwhile).
  static bool IsOpen();
  // The end whose Mask button closed the window ("Head", "Tail"), else "".
  const std::string& maskEnd() const { return maskEnd_; }

  QLabel* lblHeadRecord = nullptr;
  QLabel* lblHeadZ = nullptr;
  QPushButton* cmdMaskHead = nullptr;
  QLabel* lblTailRecord = nullptr;
  QLabel* lblTailZ = nullptr;
  QPushButton* cmdMaskTail = nullptr;
  QLabel* lblSeparation = nullptr;
  QLabel* lblVariance = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void done(int result) override;

 private:
  std::string maskEnd_;
};

// Shows the details of the pair clicked last modally; returns the end to mask ("Head",
// "Tail") when a Mask button closed it, else "".
std::string ShowCloudSampleDetails(QWidget* parent);

// Masks the head or tail sample (end "Head" or "Tail", any case) of the pair clicked last:
// the warning unless it was switched off for the run, the cell marked missing in the data
// worksheet, the data-change reset, the rebuild, the variable's semivariance recalculated and
// the cloud window opened anew on the same class, direction and chart. A cell that no longer
// holds the pair's value, or a rebuild that fails, is reported and ends the mask.
void MaskCloudPairSample(const std::string& end);

// The mask warning is off for the rest of the run.
bool& CloudMaskWarningOff();

}  // namespace zq
