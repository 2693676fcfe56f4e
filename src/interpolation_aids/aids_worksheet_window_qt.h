// What the two editable worksheet windows of the interpolation aids (the secondary-data and
// the polygon worksheets) share: a sheet of the analysis state beside a column of buttons,
// the editable-sheet commands of the main window (Sort as on every sheet, keyed on the active
// column; the polygon sheet keeps its order), the right-click menu, the status hints and
// tool tips of the controls, the layout, and the copy of the sheet (and of the window's
// settings) as the last OK left them, which Cancel puts back before OK hides the window.
#pragma once

#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sheet_cancel_copy.h"
#include "shell/frmChild.h"

class QPushButton;
class QVBoxLayout;

namespace zq {

class Worksheet;

class AidsWorksheetWindow : public ChildWindow {
  Q_OBJECT
 public:
  struct ControlHint {
    const char* name;  // the control's object name
    const char* hint;  // status line when the mouse is over it ("" none)
    const char* tip;   // tool tip with the ToolTips preference
  };

  Worksheet* ss = nullptr;
  QWidget* fraControl = nullptr;  // the column of buttons at the right

  MenuContent menuContent() const override { return MenuContent::EditableSheet; }
  bool handleCommand(const QString& id) override;
  void placeDefault() override;
  void onActivated() override;

 protected:
  // `slot`: the sheet of the analysis state the window edits; `sheetHint`: the status line
  // over the sheet.
  AidsWorksheetWindow(const QString& formName, QSize defaultSize, std::function<std::shared_ptr<Sheet>&()> slot,
                      std::string sheetHint, std::vector<ControlHint> hints);

  QPushButton* AddButton(const char* name, const char* caption);
  QVBoxLayout* ControlColumn() const { return column_; }
  // At the end of the window's construction: the hints reach every named control.
  void WatchControls();
  // After a typed cell passed the window's entry rule: a column narrower than its text widens.
  void WidenToText(int col);
  // OK: hides the window (busy meanwhile), marks the project modified and brings the
  // interpolation window to the front. Cancel: the sheet and settings as the last OK left
  // them first.
  void PressOK();
  void PressCancel();
  // The window's own work before OK hides it.
  virtual void BeforeHide() {}
  // A change of the sheet's contents by the user (an edit, paste, cut, deletion, row insertion).
  virtual void SheetChanged();
  // The settings of a window's own boxes, kept with the sheet's copy and put back with it.
  virtual void KeepSettings() {}
  virtual void PutBackSettings() {}
  // The window's opening steps went on after it showed: the copy is the sheet and settings
  // as they left them.
  void TakeCancelCopy();
  // Prints the sheet under `header` and brings the window to the front.
  void PrintSheet(const std::string& header);

  // The sheet kept no narrower than its columns need to show their titles whole.
  void KeepColumnTitlesWhole();
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize defaultSize_;
  std::string sheetHint_;
  std::vector<ControlHint> hints_;
  QVBoxLayout* column_ = nullptr;
  SheetCancelCopy cancelCopy_;
};

}  // namespace zq
