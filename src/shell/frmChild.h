// ChildWindow: the base class of every window that lives inside the main window (worksheets,
// analysis windows, graphs, maps, the file viewer). It carries the protocol every child window
// follows with the shell, so that a window module only fills in what is its own.
//
// Using it (a window module):
//
//     class frmFreqZ : public zq::ChildWindow {
//      public:
//       frmFreqZ() : ChildWindow("frmFreqZ") { /* build controls */ }
//       zq::MenuContent menuContent() const override { return zq::MenuContent::Chart2D; }
//       bool pressPrint() override { /* print, export or copy by graphOutputMode */ return true; }
//       bool pressEdit() override  { /* open the graph settings editor */ return true; }
//       bool pressList() override  { /* list the values behind the graph */ return true; }
//       void SetWindowCaption() override { setWindowTitle(...); }
//     };
//     ...
//     static frmFreqZ* w = nullptr;            // one instance, loaded on first use
//     if (!w) w = new frmFreqZ;
//     w->ShowWindow();                         // load (first time), show, restore, bring to top
//
// What the base class does for you:
// - Load: the first ShowWindow() puts the window into the main window's multiple-document
//   area (as a QMdiSubWindow) and restores its saved place, size and state from the settings
//   section "FormPosition" under formName() + tag(); without a stored position it calls
//   placeDefault() (centred in the main window). A non-sizable window (setSizable(false))
//   only gets its place back.
// - Activation: the main window records it as the active child, rebuilds the Window menu and
//   sets the thirteen context tools and the right-click menu from menuContent(); then
//   onActivated() runs (tooltips and the like). The active window keeps the keyboard: one that
//   exits or is minimised hands over to the window that was active before it, and a window a
//   box's leave rule brings forward while the user clicks into another window stays behind
//   that one. Each window that becomes active again gets the keyboard on the control the user
//   went to in it, whatever a leave rule or the area did with the keyboard meanwhile.
// - Deactivation: when another window becomes the active one, onDeactivated() of the window
//   active before runs first, before the new window sets the tools.
// - Work on a control's focus (RunOnFocus): what a control's focus starts and can end in a
//   message (the data built for a box whose values need them) runs once for each move of the
//   user's, never again for the keyboard coming back from that message. Whatever the work
//   brought forward (the data worksheet of a Rebuild), the window ends in front, active, with
//   the keyboard in the control, unless the user's answer to the build went to the worksheet.
// - Exit and close box: exitWindow() saves the position and then hides the window
//   (ExitBehaviour::Hide, analysis, graph, map and editable-worksheet windows: the window keeps
//   its controls until the project is reset) or unloads it (ExitBehaviour::Unload: dialogs, model
//   windows, listings; the object is deleted). Either way the Window menu is rebuilt.
// - The hidden print, edit and list buttons: the main window's Print, Export Graph and Copy
//   commands set State().graphOutput.graphOutputMode (0 print, 1 export, 2 copy) and call
//   pressPrint(); Edit Graph calls pressEdit(); List Graph Values calls pressList(). Return false
//   when the window has no such button.
// - Edit and sheet commands (ID_Cut, ID_Copy, ID_Paste, ID_Delete, ID_Sort, ID_SelectRow, ...)
//   first reach handleCommand(id) of the active child; the default handles the clipboard
//   commands for the active line edit, combo box, text box or worksheet (Cut, Paste and Delete
//   leave a read-only sheet alone), Copy of a chart window as a copy through pressPrint(), the
//   clipboard commands of a worksheet window on its sheet shown, Export Worksheet of the
//   sheet shown (activeWorksheet(), exportWorksheet()), and the sheet commands on the sheet
//   that has the keyboard, whichever window it belongs to, read-only or not
//   (handleSheetCommand()). Return true when the command was handled.
// - Enter on a button of the window that has the keyboard presses it, as Space does and as in a
//   dialog (SetWindowEnterKey); Enter in a box stays the box's.
// - Caption refresh: the main window's RefreshWindowCaptions() calls SetWindowCaption() of every
//   loaded child window.
// - Unload order and positions at exit: the main window saves the position of every loaded
//   child window when the program ends.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "shell/commands.h"

#include <QMdiSubWindow>

class QTabWidget;

namespace zq {

class frmTop;
class Worksheet;

class ChildWindow : public QWidget {
  Q_OBJECT
 public:
  enum class ExitBehaviour { Hide, Unload };

  // `formName` is the window's name ("frmKrig"): the key of its position, the name the Window
  // menu and the context tools look at.
  explicit ChildWindow(const QString& formName, QWidget* parent = nullptr);
  ~ChildWindow() override;

  QString formName() const { return objectName(); }
  // A tag tells several windows of one class apart in the stored positions.
  QString tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }
  bool sizable() const { return sizable_; }
  void setSizable(bool sizable) { sizable_ = sizable; }
  ExitBehaviour exitBehaviour() const { return exitBehaviour_; }
  void setExitBehaviour(ExitBehaviour b) { exitBehaviour_ = b; }

  // The frame the window lives in once it is loaded (null before).
  QMdiSubWindow* subWindow() const { return sub_; }
  bool isLoaded() const { return sub_ != nullptr; }
  // Visible in the main window (loaded and not hidden).
  bool isShown() const;
  // Loaded and not hidden, shown at its size or minimised to its bar: an open window of the
  // Window menu. (A minimised frame hides the window inside it, so isShown() is false then.)
  bool isOpen() const;

  // Loads the window when needed, shows it, restores it when minimised and brings it to the top.
  void ShowWindow();
  // The Exit button: hide or unload as exitBehaviour() says.
  void exitWindow();

  // --- the protocol's overridable parts ---
  // What decides the context tools; the default looks for the first spreadsheet-like view
  // (read-only when it accepts no edits), chart (a widget with the property "zqChart" set to
  // "2d" or "3d") or text box among the children, in creation order.
  virtual MenuContent menuContent() const;
  // Placement when no position is stored: centred in the main window.
  virtual void placeDefault();
  // The window has just been loaded into the main window and placed (its stored place
  // restored, or placeDefault), before it is first shown.
  virtual void onLoaded() {}
  virtual void onActivated() {}
  // Another window becomes the active one. Runs before that window's activation sets the
  // tools, so the tools this window switches off on leaving are the new window's to set.
  virtual void onDeactivated() {}
  virtual bool pressPrint() { return false; }
  virtual bool pressEdit() { return false; }
  virtual bool pressList() { return false; }
  // Redraws the window's charts from their graph records without re-initialising them
  // ("NOINITIALIZE"), in place: a hidden window stays hidden and the front window stays in
  // front. The graph background colour replacement calls it on every window, loaded or
  // created hidden outside the main window; a window drawn only while shown (map image,
  // transect) tests that itself.
  virtual void RedrawGraphs() {}
  virtual bool handleCommand(const QString& id);
  // Sort, Increase and Decrease Decimals, Select Row, Select Column and Select All on the sheet
  // that has the keyboard in this window (the one that had it last while the menus or another
  // window have it; the sheet shown when no control of the window ever had it), read-only or
  // not; with another control holding the keyboard they do nothing. Sort keys on the sheet's
  // active column over the whole sheet (sortSheet()); the decimals change the selected
  // columns, and a multi-column read-only sheet without a selection gets the selection
  // message; the selections replace any earlier one. True when `id` is one of them.
  bool handleSheetCommand(const QString& id);
  // Cut, Copy, Paste and Delete on the active control when it is a line edit, combo box or
  // text box (a combo box without a selection copies its whole text); false otherwise.
  bool handleTextBoxCommand(const QString& id);
  // The control the edit commands act on: the focused control of the window, or the one that
  // had the focus last while another window has it; null when none did.
  QWidget* activeControl() const;
  // The worksheet the edit commands act on: the one holding the active control, else the
  // first sheet shown (in a tabbed window, the one on the selected tab); null without one.
  Worksheet* activeWorksheet() const;
  // Export Worksheet: the first sheet of the window (in a window of direction tabs, the sheet
  // named for the selected tab's direction, "ss45", under that direction's default file name);
  // an empty sheet is refused with a message. True: the command is handled.
  bool exportWorksheet();
  // Work that a control's focus starts and that can end in a message: the data built for a box
  // whose values need them. Called from the window's event filter with the control's event,
  // before the entry helper sees it; `work` returns false when it failed, having told the user
  // why itself. A message closing gives the keyboard back to the control it came from, and the
  // window hands it back to the control it had when it comes in front again: none of those
  // returns is the user going to the control, and work run again for each would show its
  // message again without end. So the work runs for a focus the keyboard is moved to (not for
  // the keyboard coming back from another top-level window or a menu, nor while it runs), and
  // once it has failed only for the user's own move into a control of the window (a press, Tab,
  // Shift+Tab, an access key), until the user has been in another window of the program: then
  // coming back is a move of the user's too. Each failure is told once for each such move.
  // Built or not, the user is still in this window: once the work is over the window is the
  // active one, in front, with the keyboard in the control (what is typed after the message
  // lands there, not in a window the work brought forward). Unless the user's answer to the
  // build went to the data worksheet (the covariate caution's Cancel): the user is there.
  enum class FocusWork { NotRun, Done, Failed };
  FocusWork RunOnFocus(const QEvent& event, const std::function<bool()>& work);
  // The close box (or the control menu's Close) while the window is loaded: presses Exit.
  // Windows whose close box is their Cancel override it, and say so by closeBoxCancels: their
  // close box gives up the entry under way unjudged, where another window's takes it first.
  virtual void closeBoxPressed() { exitWindow(); }
  virtual bool closeBoxCancels() const { return false; }
  Q_INVOKABLE virtual void SetWindowCaption() {}

  // The last selected tab of a tab control, kept in the settings section "LastTabSelected"
  // under "<formName>.<tab control's objectName>". A tab's key is its page's objectName.
  // Call saveLastTab from the window's exit and restoreLastTab after building the tabs.
  void saveLastTab(const QTabWidget* tabs) const;
  bool restoreLastTab(QTabWidget* tabs) const;

 protected:
  // Sort on a sheet of the window: keyed on its active column, the whole sheet. A window whose
  // rows stand for something else (the data worksheet's records) sorts its own way.
  virtual void sortSheet(Worksheet& ws);
  // After Increase or Decrease Decimals changed the columns of a sheet of the window: the
  // columns share the window anew.
  virtual void sheetDecimalsChanged(Worksheet& ws);
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class frmTop;
  void KeepControlsWhole(bool grow);
  // The window is the active one, in front of the others, and the keyboard is in `control`
  // (or goes there when the main window is activated again).
  bool InFrontWithKeyboard(const QWidget* control) const;
  QString tag_;
  bool sizable_ = true;
  ExitBehaviour exitBehaviour_ = ExitBehaviour::Hide;
  QPointer<QMdiSubWindow> sub_;
  QPointer<QWidget> lastFocus_;  // the control of this window that had the keyboard last
  bool unloading_ = false;
  bool focusWorkRunning_ = false;
  bool focusWorkFailed_ = false;  // until a move of the user's, or another window of the program
  QSize shownNeed_;  // the room the controls needed when the frame was last laid out
};

// Unloads a child window: a window never loaded into the main window is deleted at once; a
// loaded one keeps its place for next time and its frame goes, the window with it.
void UnloadChildWindow(ChildWindow* w);

// Unloads a window kept in a QPointer slot (one instance of a window kind, or one per
// analysed variable): the slot is emptied first, so that nothing finds the window while its
// frame goes.
template <class W>
void UnloadWindowInSlot(QPointer<W>& slot) {
  W* w = slot;
  slot = nullptr;
  UnloadChildWindow(w);
}

}  // namespace zq
