// The Define Posting Intervals dialog: for each class its upper break, symbol, name, colour
// and size, and the legend title, edited in place in the graph editor's working records
// graphCurrentDetails and graphCurrentLevels.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zq {

class frmPostingIntervals : public QDialog {
  Q_OBJECT
 public:
  explicit frmPostingIntervals(QWidget* parent = nullptr);

  int Rows() const { return rows_; }
  // Handlers, as the controls run them.
  void pnlColor_Click(int k);  // k = 1 to 10
  void updSize_Click(int k, int direction);
  void boxSymbol_Click(int k, int index);
  void cmdExit_Click();    // OK
  void cmdCancel_Click();  // Cancel (also the close box and Esc)

  QGroupBox* fraIntervals = nullptr;
  std::array<QLabel*, 10> lblLessthan{};
  std::array<QLineEdit*, 10> txtValue{};
  std::array<QComboBox*, 10> boxSymbol{};
  std::array<QLineEdit*, 10> txtName{};
  std::array<QPushButton*, 10> pnlColor{};
  std::array<QLineEdit*, 10> txtSize{};
  std::array<QToolButton*, 10> updSizeUp{}, updSizeDown{};
  QLineEdit* txtLegendTitle = nullptr;
  QPushButton* cmdExit = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void reject() override;

 private:
  void ShowColor(int k);
  std::string Hint(QObject* control) const;
  int rows_ = 0;
  bool closing_ = false;
};

// Shows the dialog modally over the working records graphCurrentDetails and
// graphCurrentLevels (a posting window copies its records in first; the graph settings
// editor already holds them). The number of rows is graphCurrentDetails.seriesCount; breaks
// are checked against the statistics of the chart's own variable (Z2 for the covariate
// charts, by the graphId). Edits are in the working records at once. Returns true for OK
// (cancelFlag clear), false for Cancel (cancelFlag set; the records keep the edits, and the
// caller discards them).
bool RunPostingIntervalsDialog(QWidget* parent);

}  // namespace zq
