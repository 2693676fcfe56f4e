// The posting windows frmPosting2d, frmPosting1d, frmPosting2d2 and frmPosting1d2: one
// window kind showing the posting chart of Z or Z2 (two- or one-dimensional), with the
// levels panel (number and kind of classes, Define..), the mouse-action panel and the
// picking of samples.
#pragma once

#include <QPointer>
#include <array>
#include <string>

#include "platform/chart_widget.h"
#include "posting/posting_chart.h"
#include "shell/frmChild.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace zq {

class frmPosting : public ChildWindow {
  Q_OBJECT
 public:
  // The window of a chart, created hidden on first use.
  static frmPosting* Get(PostingChart which);
  static frmPosting* Existing(PostingChart which);
  // Unloads the window when it exists (the resets and the program exit).
  static void Unload(PostingChart which);

  PostingChart Which() const { return which_; }

  // The builder (Posting2d, Posting1d, Posting2d2, Posting1d2): draws the chart with the
  // mode word "INITIALIZE", "NOINITIALIZE", "DATAONLY" or "NEWBREAKS" (any case); the mode
  // reads "INITIALIZE" afterwards when the records had to be initialised. Hands the small
  // copy to the Data Summary window. False when there is nothing to post.
  bool Draw(std::string& mode);
  bool Draw(const char* mode) {
    std::string m = mode;
    return Draw(m);
  }

  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  bool pressPrint() override;  // cmdPrint: print, export or copy by graphOutputMode
  bool pressEdit() override;   // cmdEdit: the graph settings editor
  void RedrawGraphs() override;  // "NOINITIALIZE" (the graph background colour)
  void SetWindowCaption() override;
  void onActivated() override;
  void placeDefault() override;
  // Removes every mouse binding of the chart.
  void ClearEvents();

  // Command handlers (tests press them as the controls do).
  void cmdDefine_Click();
  void cmdReset_Click();
  void boxMouseAction_Click();
  void optTypeOfBreak_Click(int index);
  void updNumberOfBreaks_Click(int direction);  // +1 up, -1 down
  void cmdExit_Click() { exitWindow(); }
  // The chart's mouse events, at a pixel of the chart.
  void ChartMouseDown(int button, int px, int py);
  void ChartMouseMove(int px, int py);

  Chart2DWidget* graPosting = nullptr;  // graPosting2d or graPosting1d
  QFrame* pnlBack = nullptr;
  QFrame* pnlLevels = nullptr;
  QLineEdit* txtNumberOfBreaks = nullptr;
  QToolButton* updUp = nullptr;
  QToolButton* updDown = nullptr;
  std::array<QRadioButton*, 3> optTypeOfBreak{};
  QPushButton* cmdDefine = nullptr;
  QFrame* pnlMouseAction = nullptr;
  QComboBox* boxMouseAction = nullptr;
  QPushButton* cmdReset = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  explicit frmPosting(PostingChart which);
  void ShowLevels();
  void SetClassCount(long n);
  void FinishPick(int series, int point);
  PostingLevels& Levels() const;
  std::string Hint(QObject* control) const;

  PostingChart which_;
  bool picking_ = false;
};

}  // namespace zq
