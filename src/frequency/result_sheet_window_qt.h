// The read-only result-sheet window: one spreadsheet that lists values behind a chart, with
// the events every such window shares (hint, tools on focus, column highlight, width fit,
// sorting from the header with the scroll-back after a sort on the last column, right-click
// menu, printing under a header naming the data set). Frequency listings and the regression
// values worksheet are the two kinds.
#pragma once

#include <QSize>
#include <functional>
#include <memory>
#include <string>

#include "platform/Worksheet.h"
#include "shell/frmChild.h"

namespace zq {

class ResultSheetWindow : public ChildWindow {
  Q_OBJECT
 public:
  Worksheet* ss = nullptr;

  // The print button: the sheet printed under "<first line of the data title, or the base
  // text> (<suffix>)".
  bool pressPrint() override;
  MenuContent menuContent() const override { return MenuContent::ReadOnlySheet; }
  void placeDefault() override;

 protected:
  // `slot`: where the analysis state holds the sheet while the window is loaded (the project
  // file saves it from there).
  ResultSheetWindow(const QString& formName, std::function<std::shared_ptr<Sheet>&()> slot,
                    std::string hint, std::string printBase, std::string printSuffix);
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The window to bring forward after the user closed this one (null: none).
  virtual ChildWindow* OwnerAfterClose() const { return nullptr; }
  void closeEvent(QCloseEvent* event) override;
  QSize preferredSize_{340, 520};

 private:
  std::string hint_, printBase_, printSuffix_;
  bool scrollBackPending_ = false;
};

}  // namespace zq
