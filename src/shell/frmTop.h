// The main window: the multiple-document area in which every worksheet, analysis window and
// graph is a child window (ChildWindow, shell/frmChild.h), with the menu bar, the button band
// "Zequira Tools", the right-click menu and the status line. It runs the start-up and the
// shutdown of the program and holds the one dispatcher of every tool ID.
//
// Tools are QActions whose objectName is the tool ID ("ID_Krig"; menus "ID_mnu..."), found with
// tool(id) / menu(id), both without regard to case. A tool can be clicked when the program
// wants it enabled (shell/commands.h: SetToolEnabled, EnableCovariateTools, SetContextTools)
// and a command stands behind it (built into the shell, or registered with RegisterCommand).
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "shell/commands.h"
#include "shell/form_position.h"
#include "shell/frmSplash.h"

class QAction;
class QKeySequence;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace zq {

class ChildWindow;
class Worksheet;


class frmTop : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmTop(QWidget* parent = nullptr);
  ~frmTop() override;
  // The program's main window (null before it exists).
  static frmTop* Instance();

  QMdiArea* mdiArea() const { return mdi_; }
  QToolBar* toolBar() const { return band_; }
  QMenu* rightClickMenu() const { return rclick_; }
  QAction* tool(const QString& id) const;
  QMenu* menu(const QString& id) const;
  QAction* rightClickItem(const QString& name) const;

  // --- start-up and shutdown ---
  // The start-up after construction: run state, tools, place, splash and defaults,
  // preferences, empty project, toolbar layout, recent files, the command-line project file.
  void RunStartup(const QString& commandLineFile = {});
  // Shutdown with the save question. Returns false when the program runs on (Cancel, or a
  // save that was cancelled or failed). Ending the program quits the event loop unless
  // setQuitOnExit(false) (tests).
  bool MenuExit();
  void setQuitOnExit(bool quit) { quitOnExit_ = quit; }
  bool hasExited() const { return exited_; }

  // --- the dispatcher ---
  // Runs the command of a tool ID (case-insensitive) and the common end. `category` and
  // `fileIndex` describe run-time entries ("WindowList", "FileList").
  void ExecuteToolCommand(const QString& id, const QString& category = {}, int fileIndex = 0);
  // Whether a command stands behind a tool (built in or registered).
  bool IsCommandAvailable(const QString& id) const;
  // Applies the wanted state and availability to every tool (after registrations).
  void RefreshAllTools();

  // --- child windows ---
  void LoadChild(ChildWindow* w);
  void ShowChild(ChildWindow* w);
  void ExitChild(ChildWindow* w);
  // Loaded child windows in the order of loading.
  QList<ChildWindow*> loadedWindows() const;
  ChildWindow* activeChild() const;
  ChildWindow* findLoaded(const QString& formName) const;

  // Sets the thirteen context tools and the right-click items for a child window.
  void SetMenus(ChildWindow* w);
  void RebuildWindowsMenu();
  // Cascade: 350 twips right and down per normal, visible window, the active one on top.
  void RearrangeWindows();
  void UpdateRecentFiles(const QString& newFile);
  // Has every open analysis, graph, map and worksheet window rebuild its caption (its
  // SetWindowCaption), in a fixed order of window kinds. Expanded variogram graph windows and
  // values worksheets ("frmAutocorgraph", "frmAutocorWS") tell their variable by the property
  // "zqVariable" ("Z", "Z2", "X") and their statistic kind by their tag; those of Z2 and X are
  // refreshed only while a covariate is assigned. Dialogs take part through a slot or
  // Q_INVOKABLE SetWindowCaption().
  void RefreshWindowCaptions();
  // Shows the right-click menu (not while the program is busy). Worksheet windows prepare the
  // sheet's selected block first.
  void PopupRightClickMenu(const QPoint& globalPos);
  // A right click on a sheet at (col, row) as the sheet reports it: the block the menu's
  // commands act on (SSRCMenuPrep), then the right-click menu; nothing while busy.
  void PopupSheetMenu(Worksheet& ss, int col, int row, const QPoint& globalPos);
  // The help topic of a context id; says so when the help is not installed.
  void ShowHelp(int contextId);

  // --- window services ---
  // Place, size and state from "FormPosition" (false when nothing was applied).
  bool RestoreFormPosition(QWidget* w, const QString& name, const QString& tag, bool sizable);
  void SaveFormPosition(QWidget* w, const QString& name, const QString& tag);
  static double TwipsPerPixelX();
  static double TwipsPerPixelY();

  // --- toolbar layout file "ZQWin.atb" in the user folder ---
  QString toolbarLayoutPath() const;
  bool LoadToolbarLayout();
  bool SaveToolbarLayout();

  // Opens a web page, mail link or file with the desktop's handler. Tests replace the opener.
  static bool OpenExternal(const QString& url);
  static void SetExternalOpener(std::function<bool(const QString&)> opener);

  // The splash window of the start-up (null once it has gone).
  frmSplash* splash() const { return splash_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTools();
  QMenu* BuildMenu(const MenuDef& def);
  void ApplyToolState(const std::string& foldedId);
  bool RunCommand(const QString& id);  // false: the command ended early (no common end)
  void CommonEnd(const QString& id, const QString& category, int fileIndex);
  void OnSubWindowActivated(QMdiSubWindow* sub);
  bool AskSaveFirst(const char* question);  // false: stop the command
  void OpenProjectFile(const QString& path, bool viaRecentList);
  void OpenRecentEntry(int n);
  void RunUpdateCheck();
  void ShowAbout();
  void CustomizeToolbar();
  bool RunChildCommand(const QString& id);
  // Whether the key is the shortcut of an enabled tool that a focused control must not keep.
  bool IsEnabledCommandKey(const QKeySequence& key) const;
  // The window inside the main window whose control has the keyboard, if any.
  QMdiSubWindow* SubWindowWithKeyboard() const;
  // The menu bar stands back from an access key that the window with the keyboard carries, while
  // the key is matched (false: it takes its keys again).
  void MenuBarStandsBack(bool back);
  // Whether the menu bar holds the keyboard for its menus (Alt, F10, a menu's access key).
  bool MenusHoldKeyboard() const;
  // After a key in the menu bar or one of its menus: see eventFilter.
  void AfterMenuKey(bool menuClosedByEsc);
  void BringForward(ChildWindow* w);
  void FocusChild(ChildWindow* w);
  ChildWindow* LastActivated(const ChildWindow* except) const;
  // Moves the keyboard out of a window that is hidden or going: to the active window, else
  // the one activated last, else the empty area.
  void KeyboardAwayFrom(ChildWindow* w);
  void BuildBand();
  void BuildBuiltins();
  bool WithPrecondition(bool holds, const char* message, const QString& id, bool busy);

 public:
  // The band entries ("index:ID") the user has hidden with the Toolbar command.
  QStringList hiddenBandEntries() const { return bandHidden_; }
  void setHiddenBandEntries(const QStringList& hidden);

 private:

  QMdiArea* mdi_;
  QToolBar* band_ = nullptr;
  QMenu* rclick_ = nullptr;
  QHash<QString, QAction*> tools_;  // folded ID -> action
  QHash<QString, QMenu*> menus_;    // folded ID -> menu
  QHash<QString, QAction*> rcItems_;
  QHash<QString, std::function<bool()>> builtins_;  // folded ID -> command (false: ended early)
  QSet<QString> childCommands_;                      // forwarded to the active child first
  QSet<QString> guardedCommands_;                    // built in, but need a registered opener
  QStringList bandHidden_;                           // hidden band entries "index:ID"
  QList<QPointer<ChildWindow>> loaded_;
  QPointer<ChildWindow> active_;
  QList<QPointer<ChildWindow>> activationOrder_;  // most recently activated first
  bool handingOver_ = false;  // a window is going: the keyboard's new place is chosen after
  // The control taking the keyboard while the one leaving it is told (its leave steps run and
  // may bring their window forward): the control the user goes to.
  QPointer<QWidget> focusArriving_;
  // A move of the keyboard by the user (a click, Tab) under way: the control left, while its
  // leave rule runs, and the control the user goes to.
  QPointer<QWidget> userMoveFrom_, userMoveTo_;
  // The widget of the mouse press not yet released (see eventFilter).
  QPointer<QWidget> pressTarget_;
  bool menuBarStandsBack_ = false;
  // Why the keyboard last arrived at a control (Tab, a click, the program).
  Qt::FocusReason focusInReason_ = Qt::OtherFocusReason;
  QPointer<frmSplash> splash_;
  bool quitOnExit_ = true;
  bool exiting_ = false;
  bool exited_ = false;
};

}  // namespace zq
