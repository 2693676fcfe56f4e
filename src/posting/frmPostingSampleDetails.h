// The Sample Details window: the record of the posting sample picked last
// (clickedPointWindow, clickedPointIndex), shown modally.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace zq {

class frmPostingSampleDetails : public QDialog {
  Q_OBJECT
 public:
  explicit frmPostingSampleDetails(QWidget* parent = nullptr);
  std::array<QLabel*, 9> lblSample{};
  QPushButton* cmdOK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
};

// Opens the window modally on the sample picked last.
void ShowPostingSampleDetails(QWidget* parent);

}  // namespace zq
