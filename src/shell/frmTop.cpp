// The main window: tools and menus, start-up and shutdown, child windows and window services.
// The dispatcher's commands are in frmTopCommands.cpp.
#include "shell/frmTop.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QDataStream>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <cmath>
#include <tuple>

#include "core/analysis_state.h"
#include "core/atomic_file.h"
#include "core/configuration.h"
#include "core/data_build.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/access_keys_qt.h"
#include "platform/busy_input_qt.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "shell/frmChild.h"
#include "shell/frmProgress.h"
#include "shell/frmSplash.h"
#include "shell/project_hooks.h"
#include "shell/recent_files.h"
#include "shell/shell_icons_qt.h"
#include "shell/startup.h"
#include "shell/version.h"

namespace zq {
namespace {

frmTop* g_instance = nullptr;

// The worksheet routines switch the main window's tools through this host.
class ToolHost : public WorksheetToolHost {
 public:
  void SetToolEnabled(std::string_view toolId, bool enabled) override { zq::SetToolEnabled(toolId, enabled); }
  void HoldToolbarRedraw(bool hold) override {
    if (frmTop* top = frmTop::Instance(); top && top->toolBar()) top->toolBar()->setUpdatesEnabled(!hold);
  }
};
ToolHost g_toolHost;
std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}

QString Fold(const QString& id) { return id.toLower(); }

// The colour behind the child windows when no preference is stored (the application workspace
// grey of the records' defaults).
constexpr Rgb kDesktopColour = MakeRgb(171, 171, 171);

QColor ToColor(Rgb c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Windows the Window menu never lists: the splash and progress windows, and the windows that
// its fixed commands open.
const QStringList kNeverListed = {"frmsplash", "frmdataws", "frmmain",  "frmmain2", "frmautocor",
                                  "frmautocorx", "frmautocor2", "frmkrig", "frmmap", "frmprogress"};

// The control a window gets back for the one that has the keyboard now: a cell editor is
// closed when the sheet is left, so the sheet stands for it.
QWidget* ControlToRemember(QWidget* focus, const QWidget* window) {
  for (QWidget* p = focus->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* view = qobject_cast<QAbstractItemView*>(p)) return view->viewport()->isAncestorOf(focus) ? view : focus;
  return focus;
}

// The child window of the main window that holds a control, or whose frame it is.
ChildWindow* ChildWindowOf(QWidget* control) {
  for (QWidget* p = control; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
    if (auto* child = qobject_cast<ChildWindow*>(p)) return child;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return qobject_cast<ChildWindow*>(sub->widget());
  }
  return nullptr;
}

// The menu of the menu bar whose access key is `key` (Alt+F: File), if any.
QAction* MenuWithAccessKey(const QMenuBar* bar, const QKeySequence& key) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == key) return a;
  return nullptr;
}

// Whether `o` is one of the menus the menu bar drops down (not one of their submenus).
bool IsMenuOfBar(const QMenuBar* bar, const QObject* o) {
  const auto* menu = qobject_cast<const QMenu*>(o);
  return menu && bar->actions().contains(menu->menuAction());
}

// Opens a menu of the menu bar as its access key opens it: dropped down, its first item lit.
void OpenMenuFromKeyboard(QMenuBar* bar, QAction* menu) {
  bar->setActiveAction(menu);
  if (QMenu* m = menu->menu())
    for (QAction* item : m->actions())
      if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
        m->setActiveAction(item);
        break;
      }
}

constexpr quint32 kLayoutMagic = 0x5A51544C;  // "ZQTL"
constexpr int kLayoutVersion = 1;

}  // namespace

frmTop* frmTop::Instance() { return g_instance; }

frmTop::frmTop(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  g_instance = this;
  SetHelperMainWindow(this);
  SetWindowsMenuRebuilder([this] { RebuildWindowsMenu(); });
  InstallWorksheetToolHost(&g_toolHost);
  SetDialogPositionStore({[this](QDialog& d, const QString& name) { return RestoreFormPosition(&d, name, QString(), false); },
                          [this](QDialog& d, const QString& name) { SaveFormPosition(&d, name, QString()); }});
  setObjectName("frmTop");
  setWindowTitle(ToQt(MainCaptionFor({})));
  setWindowIcon(AppIcon());
  mdi_->setObjectName("mdiArea");
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setBackground(ToColor(kDesktopColour));
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &frmTop::OnSubWindowActivated);
  // Each child window remembers the control that had the keyboard last, and gets it back
  // whenever it becomes the active window again (FocusChild). Only what the user and the
  // windows do counts: what a leave rule does with the keyboard while it holds the busy state,
  // Qt moving it along the focus chain when a window goes and putting it on a control of its
  // own choosing when the area activates a window; none of those moves is remembered. A cell
  // editor is remembered as its sheet, which outlives it.
  // A hidden window never keeps the keyboard: a control of it that takes the focus (a window
  // putting the cursor into one of its boxes after its Exit) hands it to the active window.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    focusArriving_ = nullptr;
    // The user's move has ended (the changes of a leave rule on the way report another
    // control left).
    if (old && old == userMoveFrom_) userMoveFrom_ = userMoveTo_ = nullptr;
    // A dialog a window opens is a window of its own: its controls are not the window's.
    for (QWidget* w = now; w; w = w->isWindow() ? nullptr : w->parentWidget())
      if (auto* child = qobject_cast<ChildWindow*>(w)) {
        if (child->isLoaded() && !child->isShown()) {
          // Not from inside the focus change: the area and its frames follow it too.
          QMetaObject::invokeMethod(this, [this, child = QPointer<ChildWindow>(child)] {
            QWidget* f = QApplication::focusWidget();
            if (child && child->isLoaded() && !child->isShown() && f && child->isAncestorOf(f))
              KeyboardAwayFrom(child);
          }, Qt::QueuedConnection);
        } else {
          // Qt moves the keyboard off a control that is hidden or switched off (its window
          // minimised, a button disabled while it runs): that is not the user's choice.
          const bool movedOff = old && (!old->isVisible() || !old->isEnabled());
          // The window's frame passes the keyboard on to a control of Qt's choosing once it
          // took it (a click on the title bar or on what takes no keyboard, a label or a
          // chart): the window gets the control the user left instead, unless that is where
          // the frame passed it (a cell's editor stands for its sheet). A control pressed is
          // the user's choice.
          const bool pressed = pressTarget_ && now &&
                               (now == pressTarget_ || now->isAncestorOf(pressTarget_) || pressTarget_->isAncestorOf(now));
          // Tab past the window's last control (Shift+Tab past its first) goes through the
          // frame round to the first (last) one: the user's move too.
          const bool tabbed = focusInReason_ == Qt::TabFocusReason || focusInReason_ == Qt::BacktabFocusReason;
          const bool backWhereLeft = now && ControlToRemember(now, child) == child->lastFocus_;
          if (old && old == child->subWindow() && !backWhereLeft && child->lastFocus_ && !pressed && !tabbed) {
            QMetaObject::invokeMethod(this, [this, child = QPointer<ChildWindow>(child)] {
              if (child && child == activeChild() && child->lastFocus_ &&
                  child->lastFocus_ != QApplication::focusWidget())
                FocusChild(child);
            }, Qt::QueuedConnection);
          } else if (!handingOver_ && !movedOff && BusyDepth() == 0)
            child->lastFocus_ = ControlToRemember(now, child);
        }
        return;
      }
  });

  // F1 opens the help at the topic of the focused control's window; Help on the menu at the
  // topic of the contents.
  SetHelpContext(this, 9);
  qApp->installEventFilter(this);

  statusBar()->setObjectName("picBottom");
  statusBar()->setSizeGripEnabled(true);

  BuildBuiltins();
  BuildTools();
  SetToolChangeListener([this](const std::string& folded) { ApplyToolState(folded); });
  RefreshAllTools();
  resize(1024, 720);
}

frmTop::~frmTop() {
  // The area's sub-windows are destroyed after this body ran, and each activates another on
  // its way out: the slot must not run on a main window that is being destroyed.
  disconnect(mdi_, nullptr, this, nullptr);
  // So must the frames' watch of their state, which a frame tells as it goes.
  for (QMdiSubWindow* sub : mdi_->subWindowList()) disconnect(sub, nullptr, this, nullptr);
  // The keyboard moves on as they go, too, and by then the members the focus watch assigns
  // are destroyed: a watch still connected would release a QPointer a second time and free the
  // guarded control's reference count under the pointers that still hold it.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  SetToolChangeListener(nullptr);
  if (g_instance == this) {
    g_instance = nullptr;
    SetWindowsMenuRebuilder(nullptr);
    SetHelperMainWindow(nullptr);
    InstallWorksheetToolHost(nullptr);
    SetDialogPositionStore({});
  }
}

// --- tools and menus --------------------------------------------------------------------------

void frmTop::BuildTools() {
  for (const ToolDef& t : ToolTable()) {
    // A caption that ends in a tab leaves the text after it to the command's key, which the
    // menu then shows there ("&Delete" and Del).
    QString caption = QString::fromUtf8(t.caption);
    if (caption.endsWith('\t')) caption.chop(1);
    auto* a = new QAction(caption, this);
    a->setObjectName(t.id);
    a->setProperty("category", t.category);
    if (*t.description) a->setStatusTip(QString::fromUtf8(t.description).trimmed());
    a->setToolTip(*t.tip ? QString::fromUtf8(t.tip).trimmed()
                         : QString::fromUtf8(t.caption).remove('&').remove('\t').remove("..."));
    const QIcon icon = ToolIcon(t.id);
    if (!icon.isNull()) a->setIcon(icon);
    a->setIconVisibleInMenu(false);
    const QString id = t.id;
    connect(a, &QAction::triggered, this, [this, id] { ExecuteToolCommand(id); });
    tools_.insert(Fold(id), a);
  }
  // The keys of the commands: standard keys of the common ones, Del and Ctrl+E as the
  // right-click menu offers them. The tools own them, so a key works wherever its command is
  // enabled; the right-click items only show their command's key.
  const QList<QPair<const char*, QKeySequence>> keys = {
      {"ID_New", QKeySequence::New},       {"ID_Open", QKeySequence::Open},
      {"ID_Save", QKeySequence::Save},     {"ID_Print", QKeySequence::Print},
      {"ID_Cut", QKeySequence::Cut},       {"ID_Copy", QKeySequence::Copy},
      {"ID_Paste", QKeySequence::Paste},   {"ID_Delete", QKeySequence(Qt::Key_Delete)},
      {"ID_EditGraph", QKeySequence(Qt::CTRL | Qt::Key_E)}};
  for (const auto& [id, key] : keys) tool(id)->setShortcut(key);

  for (const char* m : MenuBarMenus()) menuBar()->addMenu(BuildMenu(*FindMenu(m)));
  BuildMenu(*FindMenu("ID_Graph"));  // in no band and no menu as built

  band_ = new QToolBar("Zequira Tools", this);
  band_->setObjectName("Zequira Tools");
  band_->setIconSize(QSize(24, 24));
  band_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  addToolBar(Qt::TopToolBarArea, band_);
  BuildBand();

  // The right-click menu.
  rclick_ = new QMenu(this);
  rclick_->setObjectName("mnuRClick");
  struct Item {
    const char* name;
    const char* caption;
    const char* command;
  };
  const Item items[] = {{"mnuRCEditGraph", "Edit", "ID_EditGraph"},
                        {"mnuRCMakeMissing", "Make missing", nullptr},
                        {"mnuRCBlank1", nullptr, nullptr},
                        {"mnuRCCut", "Cut", "ID_Cut"},
                        {"mnuRCCopy", "Copy", "ID_Copy"},
                        {"mnuRCPaste", "Paste", "ID_Paste"},
                        {"mnuRCDelete", "Delete", "ID_Delete"},
                        {"mnuRCBlank2", nullptr, nullptr},
                        {"mnuRCExport", "Export", nullptr},
                        {"mnuRCPrint", "Print", "ID_Print"},
                        {"mnuRCListGraphValues", "List values", "ID_ListGraphValues"}};
  for (const Item& it : items) {
    QAction* a = it.caption ? rclick_->addAction(it.caption) : rclick_->addSeparator();
    a->setObjectName(it.name);
    // The item shows its command's key as text only: a second action with the same key in
    // the main window would make the key ambiguous, and then neither would run.
    if (const QAction* t = it.command ? tool(it.command) : nullptr; t && !t->shortcut().isEmpty())
      a->setText(QString(it.caption) + '\t' + t->shortcut().toString(QKeySequence::NativeText));
    rcItems_.insert(Fold(it.name), a);
    const QString name = it.name;
    const QString command = it.command ? QString(it.command) : QString();
    connect(a, &QAction::triggered, this, [this, name, command] {
      if (name == "mnuRCMakeMissing") {
        State().makeMissingRequested = true;
        return;
      }
      if (name == "mnuRCExport") {
        ChildWindow* w = activeChild();
        const MenuContent c = w ? w->menuContent() : MenuContent::None;
        ExecuteToolCommand(c == MenuContent::Chart2D || c == MenuContent::Chart3D ? "ID_ExportGraph"
                                                                                  : "ID_ExportWorksheet");
        return;
      }
      ExecuteToolCommand(command);
    });
  }
}

QMenu* frmTop::BuildMenu(const MenuDef& def) {
  auto* m = new QMenu(QString::fromUtf8(def.caption), this);
  m->setObjectName(def.id);
  m->menuAction()->setObjectName(def.id);
  m->menuAction()->setProperty("category", "Menu");
  menus_.insert(Fold(def.id), m);
  for (const char* e : def.entries) {
    if (QString(e) == kSeparator) {
      m->addSeparator();
    } else if (IsMenuId(e)) {
      m->addMenu(BuildMenu(*FindMenu(e)));
    } else if (QAction* a = tool(e)) {
      m->addAction(a);
    }
  }
  return m;
}

void frmTop::BuildBand() {
  band_->clear();
  QSet<QString> placed;
  const auto& band = ToolbarBand();
  for (int i = 0; i < static_cast<int>(band.size()); ++i) {
    const QString id = band[i];
    if (id == kSeparator) {
      band_->addSeparator();
      continue;
    }
    if (bandHidden_.contains(QString::number(i) + ":" + id)) continue;
    QAction* a = tool(id);
    if (!a) continue;
    if (!placed.contains(Fold(id))) {
      band_->addAction(a);
      placed.insert(Fold(id));
    } else {
      // A tool may stand twice in the band: a second button over the same action.
      auto* b = new QToolButton(band_);
      b->setDefaultAction(a);
      b->setIconSize(band_->iconSize());
      b->setAutoRaise(true);
      b->setObjectName(id + "_" + QString::number(i));
      band_->addWidget(b);
    }
  }
}

void frmTop::setHiddenBandEntries(const QStringList& hidden) {
  bandHidden_ = hidden;
  BuildBand();
}

QAction* frmTop::tool(const QString& id) const { return tools_.value(Fold(id), nullptr); }
QMenu* frmTop::menu(const QString& id) const { return menus_.value(Fold(id), nullptr); }
QAction* frmTop::rightClickItem(const QString& name) const { return rcItems_.value(Fold(name), nullptr); }

void frmTop::ApplyToolState(const std::string& foldedId) {
  QAction* a = tools_.value(QString::fromStdString(foldedId), nullptr);
  if (!a) return;
  a->setEnabled(ToolEnabled(foldedId) && IsCommandAvailable(a->objectName()));
}

void frmTop::RefreshAllTools() {
  for (auto it = tools_.cbegin(); it != tools_.cend(); ++it) ApplyToolState(it.key().toStdString());
}

// --- start-up ---------------------------------------------------------------------------------

double frmTop::TwipsPerPixelX() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? 1440.0 / s->logicalDotsPerInchX() : 15.0;
}

double frmTop::TwipsPerPixelY() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? 1440.0 / s->logicalDotsPerInchY() : 15.0;
}

void frmTop::RunStartup(const QString& commandLineFile) {
  auto& st = State();
  // 1 to 3: run state.
  st.debugMode = false;
  st.helpFilePath = FromQt(QDir(QCoreApplication::applicationDirPath()).filePath("ZQWinHelp.chm"));
  const QColor face = palette().color(QPalette::Button);
  st.buttonFaceColor = MakeRgb(face.red(), face.green(), face.blue());
  st.captionHeight =
      static_cast<int>(std::lround(style()->pixelMetric(QStyle::PM_TitleBarHeight) * TwipsPerPixelY()));
  st.initializing = true;
  st.programVersion = ProgramVersionNumber();

  // 4: tools of an empty project. The worksheet tools act on the sheet that has the keyboard,
  // and none has it yet: a sheet switches them on when it gets it (Sort and the decimals
  // tools stayed on with no sheet to act on when the keyboard never reached one).
  SetStartupToolStates();
  SetWorksheetToolsEnabled(false, false);
  RefreshAllTools();

  // 5: place.
  if (!RestoreFormPosition(this, "frmTop", "", true)) {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize size = s ? s->size() : QSize(1024, 768);
    if (size == QSize(640, 480)) {
      setWindowState(Qt::WindowMaximized);
    } else {
      setWindowState(Qt::WindowNoState);
      resize(static_cast<int>(size.width() * 0.8), static_cast<int>(size.height() * 0.8));
    }
  }
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);

  // 7: the colour behind the child windows.
  st.preferenceDefaults.windowBackgroundColor = kDesktopColour;
  st.preferences.windowBackgroundColor = kDesktopColour;
  if (auto text = Services::Settings().Get("ZQWin", "General", "windowBackgroundColor")) {
    bool ok = false;
    const long long v = QString::fromStdString(*text).trimmed().toLongLong(&ok);
    if (ok) st.preferences.windowBackgroundColor = static_cast<Rgb>(v);
  }
  mdi_->setBackground(ToColor(st.preferences.windowBackgroundColor));

  // 8: show, and the splash window whose load sets the program-wide defaults.
  show();
  splash_ = new frmSplash(this);
  splash_->show();
  QApplication::processEvents();
  if (!splash_->LoadDefaults()) {
    MenuExit();
    return;
  }

  // 9 to 12: preferences and the empty project.
  SetStatusText("Initializing defaults; please wait....");
  SetBusy(true);
  QApplication::processEvents();
  LoadPreferencesAtStartup();  // RESET and SAVE on the first run, then GET
  RunResetProject();
  st.initializing = false;
  SetStatusText("");
  SetBusy(false);
  if (splash_) splash_->close();

  // 13, 14: toolbar layout and recent files.
  if (!st.debugMode && QFileInfo::exists(toolbarLayoutPath())) {
    LoadToolbarLayout();
    EnableCovariateTools(st.covariateBuilt);
  }
  UpdateRecentFiles({});
  RefreshAllTools();

  // 15 to 19: the project file named on the command line.
  if (commandLineFile.trimmed().isEmpty()) return;
  std::string given = FromQt(commandLineFile.trimmed());
  const std::string path = QualifyFileName(given);
  bool ok = false;
  try {
    if (!ProjectHooks().readParameterFile) throw std::runtime_error("no project file reader");
    ok = ProjectHooks().readParameterFile(path);
  } catch (const std::exception&) {
    MsgBox("Error reading parameter file; file not read.   ", titles::InitializationAlert,
           MsgButtons::OK, MsgIcon::Information);
  }
  if (!ok) {
    SetBusy(false);
    SetBusy(false);
    RunResetProject();
    QApplication::processEvents();
    return;
  }
  st.krgOutputFile = DeriveOutputName(st.parameterFilePath, st.krgOutputFile);
  const QString folder = ToQt(GetFolderOfPath(st.parameterFilePath));
  if (!QDir::setCurrent(folder))
    MsgBox("Cannot set the default directory as specified in the initial file name; press OK to "
           "continue",
           titles::InitializationAlert, MsgButtons::OK, MsgIcon::Information);
}

// --- shutdown ---------------------------------------------------------------------------------

bool frmTop::MenuExit() {
  auto& st = State();
  // The close box and Exit take what was typed into the box that has the keyboard.
  CommitFocusedTextEntry();
  st.cancelFlag = false;
  // A cancelled or failed save keeps the program and the project as they were.
  if (!st.initializing && !SaveChangesFirst("Save parameter file before exit?")) return false;
  // Only the files this run created go: its two temporary files and registered backups.
  DeleteRunFiles();
  if (!st.userFolder.empty() && QFileInfo(ToQt(st.userFolder)).isDir()) {
    SaveFormPosition(this, "frmTop", "");
    SaveToolbarLayout();
  }
  for (ChildWindow* w : loadedWindows()) SaveFormPosition(w->subWindow(), w->formName(), w->tag());
  for (ChildWindow* w : loadedWindows()) {
    w->unloading_ = true;
    if (QMdiSubWindow* sub = w->subWindow()) {
      mdi_->removeSubWindow(sub);
      delete sub;
    }
  }
  loaded_.clear();
  exiting_ = true;
  close();
  exited_ = true;
  if (quitOnExit_) QCoreApplication::quit();
  return true;
}

void frmTop::closeEvent(QCloseEvent* event) {
  if (exiting_) {
    event->accept();
    return;
  }
  // The close box runs the same exit as the Exit command; Cancel keeps the window open.
  event->ignore();
  MenuExit();
}

void frmTop::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
      isVisible()) {
    if (const QScreen* s = screen()) {
      const QSize half = s->size() / 2;
      if (width() < half.width() || height() < half.height())
        resize(std::max(width(), half.width()), std::max(height(), half.height()));
    }
  }
  if (frmProgress* p = frmProgress::Instance(); p && p->isVisible()) p->raise();
}

// --- child windows ----------------------------------------------------------------------------

void frmTop::LoadChild(ChildWindow* w) {
  if (!w || w->isLoaded()) return;
  // A window that sized itself when it was built starts at that size (its frame added, held
  // to the area and to its minimum); the area would otherwise give it its size hint, which
  // is often far smaller (a cramped chart) or larger.
  const bool designedSize = w->testAttribute(Qt::WA_Resized);
  const QSize designed = w->size();
  QMdiSubWindow* sub = mdi_->addSubWindow(w);
  if (designedSize) {
    const QMargins frame = sub->contentsMargins();
    const QSize framed = designed.grownBy(frame);
    sub->resize(framed.boundedTo(mdi_->viewport()->size()).expandedTo(sub->minimumSizeHint()));
  }
  sub->setObjectName(w->formName() + "_frame");
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWindowIcon(AppIcon());
  w->sub_ = sub;
  // Minimising the active window hands the activation and the keyboard on to the window
  // activated before it, with its last control; the area would keep the icon active, and
  // what is typed would go nowhere.
  connect(sub, &QMdiSubWindow::windowStateChanged, this,
          [this, w = QPointer<ChildWindow>(w)](Qt::WindowStates before, Qt::WindowStates now) {
            // Minimised or restored from its bar, the window's entry is current at once (not
            // while the main window goes, hiding its windows on the way).
            if (!exiting_ && isVisible() && w && w->isLoaded())
              RebuildWindowsMenu();
            if (!w || !(now & Qt::WindowMinimized) || (before & Qt::WindowMinimized) || handingOver_ ||
                (active_ != w && mdi_->activeSubWindow() != w->subWindow()))
              return;
            if (ChildWindow* next = LastActivated(w)) BringForward(next);
          });
  // A window unloaded and loaded again before its old frame went is a loaded window again:
  // its close box must not close the new frame unasked.
  w->unloading_ = false;
  loaded_.append(w);
  if (!RestoreFormPosition(sub, w->formName(), w->tag(), w->sizable())) w->placeDefault();
  w->onLoaded();
}

void frmTop::ShowChild(ChildWindow* w) {
  if (!w) return;
  LoadChild(w);
  QMdiSubWindow* sub = w->subWindow();
  // A minimised window comes back to its size first: its frame shows the window inside again.
  if (sub->isMinimized()) sub->showNormal();
  w->show();
  if (!sub->isVisible()) sub->show();
  BringForward(w);
}

void frmTop::BringForward(ChildWindow* w) {
  QMdiSubWindow* sub = w->subWindow();
  if (!sub) return;
  sub->raise();
  // The leave rule of a box brings its window forward while the user is going from that
  // window into another one (a press on a cell of the worksheet, on a box or a button there):
  // the window the user went to keeps the activation and the keyboard, and comes in front.
  if (userMoveTo_ && !(userMoveTo_ == sub || sub->isAncestorOf(userMoveTo_)) &&
      ChildWindowOf(userMoveTo_) != ChildWindowOf(userMoveFrom_))
    return;
  const std::uint64_t sentBefore = UsersSentToWorksheet();
  mdi_->setActiveSubWindow(sub);
  // The control getting the keyboard back built the data, and the user's answer went to the
  // data worksheet, activated meanwhile: the user is there, not in this window, which the area
  // has put on top once more.
  if (UsersSentToWorksheet() != sentBefore) {
    if (active_ && active_ != w) BringForward(active_);
    return;
  }
  // A window hidden and shown again may still be the area's active one, and then the area
  // reports no activation: the commands must reach it all the same.
  if (active_ != w && mdi_->activeSubWindow() == sub) OnSubWindowActivated(sub);
  // A window brought forward while the menus hold the keyboard (by an entry that a command's
  // key takes meanwhile) leaves the keyboard with the menus: the window gets it when they let
  // go of it.
  if (MenusHoldKeyboard()) return;
  FocusChild(w);
}

bool frmTop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    focusArriving_ = QApplication::focusWidget();
    // A click or Tab of the user's: the control left is told now, before the control the user
    // goes to, and its leave rule may bring a window forward on the way.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    // (Qt moves the keyboard on as by Tab from a control that goes out of sight or is
    // switched off: not the user's move.)
    auto* left = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    userMoveFrom_ = byUser && left && left->isVisible() && left->isEnabled() && focusArriving_ ? left : nullptr;
    userMoveTo_ = userMoveFrom_ ? focusArriving_.data() : nullptr;
    // Within one window, the window gets back the control the user went to, whatever window
    // the rule brings forward meanwhile. (Its frame, taking the keyboard from a press on the
    // title bar, is no such control: it passes the keyboard on.)
    if (ChildWindow* w = ChildWindowOf(userMoveFrom_);
        w && w == ChildWindowOf(userMoveTo_) && w->isAncestorOf(userMoveTo_))
      w->lastFocus_ = ControlToRemember(userMoveTo_, w);
  }
  if (event->type() == QEvent::FocusIn) focusInReason_ = static_cast<QFocusEvent*>(event)->reason();
  // The widget pressed, until the press is released: the focus it takes is the user's choice.
  // (A press a widget passes on reaches its parents here too.)
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      !(pressTarget_ && static_cast<QWidget*>(watched)->isAncestorOf(pressTarget_)))
    pressTarget_ = static_cast<QWidget*>(watched);
  else if (event->type() == QEvent::MouseButtonRelease)
    pressTarget_ = nullptr;
  // F1 anywhere in the program (a window's Help button sends it too): the help topic found
  // from the control that has the key outwards.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
    const int topic = HelpContextAt(static_cast<QWidget*>(watched));
    ShowHelp(topic > 0 ? topic : 1);
    return true;
  }
  // The menu bar gives the keyboard back to the control it took it from when it lets go of it
  // (Esc, Alt or F10 again). Should that control be gone, the bar would keep the keyboard,
  // unseen, with every key typed next going nowhere: the window gets it back instead, on the
  // control the user left. A menu of the bar closed by Esc lets go of the keyboard too, for
  // whichever key opened it: the bar shows no mark of holding it then.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      (watched == menuBar() || IsMenuOfBar(menuBar(), watched))) {
    const bool escClosedMenu = event->type() == QEvent::KeyPress && watched != menuBar() &&
                               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    QMetaObject::invokeMethod(this, [this, escClosedMenu] { AfterMenuKey(escClosedMenu); }, Qt::QueuedConnection);
  }
  // A press elsewhere in the main window while the menu bar holds the keyboard with no menu open
  // (after Alt alone or F10) lets go of it first, as Esc does: the keyboard is back in the box
  // or cell being typed into, and the press goes on from there as any press does. (A press
  // outside an open menu closes the menu, which gives the keyboard back itself.)
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && watched != menuBar() &&
      static_cast<QWidget*>(watched)->window() == this && !menuBar()->isAncestorOf(static_cast<QWidget*>(watched)) &&
      MenusHoldKeyboard() && !QApplication::activePopupWidget()) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menuBar(), &esc);
  }
  // F10 gives the menu bar the keyboard, as Alt pressed and let go alone does (and, pressed
  // in the menu bar, gives the keyboard back).
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10 &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && !QApplication::activePopupWidget() && !UserInputHeld()) {
    // (A key event of Alt itself reports the modifiers as they are after it: given none, the
    // press carries Alt and the release none.)
    QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    altDown.ignore();  // unclaimed, it goes on to the window and its menu bar
    QApplication::sendEvent(watched, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(watched, &altUp);
    return true;
  }
  // An access key typed in a window inside the main window belongs to the window first: a
  // control of its own that carries the key (Alt+F: the data worksheet's Filter button) takes
  // it at every press, as a click; a letter none of them carries opens its menu. Qt would
  // hand a key that the menu bar and a control share to each of them in turn, and a press
  // that reached the control would only put the keyboard on it: while the key is matched, the
  // menu bar stands back.
  if (event->type() == QEvent::ShortcutOverride && !menuBarStandsBack_ && !UserInputHeld() &&
      watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
    const QKeySequence key = AccessKeyOf(*static_cast<QKeyEvent*>(event));
    if (!key.isEmpty() && MenuWithAccessKey(menuBar(), key))
      if (QMdiSubWindow* front = SubWindowWithKeyboard(); front && !ControlsWithAccessKey(front, key).isEmpty())
        MenuBarStandsBack(true);
  }
  if (menuBarStandsBack_ && (event->type() == QEvent::Shortcut || event->type() == QEvent::KeyPress)) {
    // Matched: the key is on its way to the control (or to nothing, as a key to type).
    MenuBarStandsBack(false);
  } else if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->isAmbiguous() &&
             watched->isWidgetType() && watched != menuBar() && static_cast<QWidget*>(watched)->window() == this) {
    // A key that the menu bar shares with no control of the window with the keyboard, but with
    // a control elsewhere in the main window: the menu opens, at every press.
    if (QAction* menu = MenuWithAccessKey(menuBar(), static_cast<QShortcutEvent*>(event)->key())) {
      OpenMenuFromKeyboard(menuBar(), menu);
      return true;
    }
  }
  // The key of an enabled command runs the command from any control of the main window. A
  // text box would otherwise keep a key that it binds to an editing move of its own (under
  // X11 keyboard bindings Ctrl+E moves to the end of the line), and the command shown with
  // that key would never run. The clipboard keys stay with a control that serves them: it
  // acts on its own selection, as the command does.
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this &&
      IsEnabledCommandKey(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()))) {
    event->ignore();  // not claimed: the command's shortcut runs
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

QMdiSubWindow* frmTop::SubWindowWithKeyboard() const {
  for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == mdi_) return sub;
  return nullptr;
}

bool frmTop::MenusHoldKeyboard() const {
  return QApplication::focusWidget() == menuBar() && (menuBar()->activeAction() || QApplication::activePopupWidget());
}

void frmTop::AfterMenuKey(bool menuClosedByEsc) {
  QMenuBar* bar = menuBar();
  if (QApplication::focusWidget() != bar || QApplication::activePopupWidget()) return;
  if (bar->activeAction()) {
    if (!menuClosedByEsc) return;
    // The second Esc the bar would wait for.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &esc);
    if (QApplication::focusWidget() != bar) return;
  }
  if (ChildWindow* w = activeChild()) FocusChild(w);
}

void frmTop::MenuBarStandsBack(bool back) {
  if (menuBarStandsBack_ == back) return;
  menuBarStandsBack_ = back;
  // A switched-off menu bar is no candidate for the key. It is switched on again as the key
  // reaches its control, or once the key has gone nowhere, and is not drawn meanwhile (the
  // entry the control takes first may show a message).
  QMenuBar* bar = menuBar();
  if (back) bar->setUpdatesEnabled(false);
  bar->setEnabled(!back);
  if (!back) bar->setUpdatesEnabled(true);
  if (back) QTimer::singleShot(0, this, [this] { MenuBarStandsBack(false); });
}

void frmTop::FocusChild(ChildWindow* w) {
  QMdiSubWindow* sub = w->subWindow();
  if (!sub || !sub->isVisible()) return;
  if (!w->isVisible()) {
    // The area activates a window it restores from an icon before it shows its controls.
    QMetaObject::invokeMethod(this, [this, w = QPointer<ChildWindow>(w)] {
      if (w && w == activeChild()) FocusChild(w);
    }, Qt::QueuedConnection);
    return;
  }
  // (The frame passes the keyboard on to a control of Qt's choosing: it is none to go to.)
  auto usable = [sub](QWidget* f) {
    return f && f != sub && sub->isAncestorOf(f) && f->isVisible() && f->isEnabled() && f->focusPolicy() != Qt::NoFocus;
  };
  // The control the user left, whatever the area did with the keyboard meanwhile. (The main
  // window's focus, kept while another top-level window is active, is put there too: the
  // window gets it when the main window is activated again.)
  // A control of the window taking the keyboard right now stays: the user goes there.
  QWidget* f = usable(focusArriving_) && focusArriving_ == QApplication::focusWidget() ? focusArriving_.data()
                                                                                       : w->lastFocus_.data();
  if (!usable(f)) {
    // A window the keyboard has not been in yet keeps the control it was given.
    if (!f && usable(focusWidget())) return;
    // The control is switched off or hidden: the next one that Tab would reach.
    QWidget* from = f && sub->isAncestorOf(f) ? f : static_cast<QWidget*>(w);
    f = nullptr;
    for (QWidget* c = from->nextInFocusChain(); c && c != from; c = c->nextInFocusChain())
      if (usable(c) && (c->focusPolicy() & Qt::TabFocus)) {
        f = c;
        break;
      }
  }
  (f ? f : static_cast<QWidget*>(sub))->setFocus(Qt::OtherFocusReason);
}

ChildWindow* frmTop::LastActivated(const ChildWindow* except) const {
  for (const auto& w : activationOrder_)
    if (w && w != except && w->isShown()) return w.data();
  // None activated yet (windows shown while the program was busy): the one on top.
  const QList<QMdiSubWindow*> stack = mdi_->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
    auto* w = qobject_cast<ChildWindow*>((*it)->widget());
    if (w && w != except && w->isShown()) return w;
  }
  return nullptr;
}

void frmTop::KeyboardAwayFrom(ChildWindow* w) {
  if (handingOver_) return;
  handingOver_ = true;
  ChildWindow* next = activeChild();
  if (!next || next == w) next = LastActivated(w);
  if (next && next != w) {
    BringForward(next);
  } else {
    // No window left to type into: the keyboard goes to the empty area.
    mdi_->setFocus(Qt::OtherFocusReason);
  }
  handingOver_ = false;
}

void frmTop::ExitChild(ChildWindow* w) {
  if (!w || !w->isLoaded()) return;
  QMdiSubWindow* sub = w->subWindow();
  SaveFormPosition(sub, w->formName(), w->tag());
  State().cancelFlag = false;
  // A window that goes while it is active or has the keyboard hands both back to the window
  // the user came from. That window is found first: the area activates one of its own choosing
  // as its active window hides, and Qt moves the keyboard along the focus chain, often into
  // the data worksheet.
  QWidget* focus = QApplication::focusWidget();
  const bool wasActive = active_ == w;
  const bool hadKeyboard = wasActive || mdi_->activeSubWindow() == sub || (focus && sub->isAncestorOf(focus));
  QPointer<ChildWindow> previous = hadKeyboard ? LastActivated(w) : nullptr;
  QList<QPointer<QMdiSubWindow>> stack;  // the other windows shown, the bottom one first
  if (hadKeyboard)
    for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::StackingOrder))
      if (s != sub && s->isVisible()) stack.append(s);
  handingOver_ = true;
  if (w->exitBehaviour() == ChildWindow::ExitBehaviour::Hide) {
    sub->hide();
  } else {
    w->unloading_ = true;
    loaded_.removeAll(w);
    mdi_->removeSubWindow(sub);
    sub->deleteLater();
    w->sub_ = nullptr;
  }
  handingOver_ = false;
  activationOrder_.removeAll(w);
  w->focusWorkFailed_ = false;
  if (active_ == w) active_ = nullptr;
  RebuildWindowsMenu();
  if (wasActive) {
    w->onDeactivated();
    // It came back by itself (the data worksheet with a rebuild to finish): it keeps the keyboard.
    if (w->isShown()) return;
  }
  if (!hadKeyboard) return;
  if (previous && previous->isShown()) {
    BringForward(previous);
  } else {
    active_ = nullptr;
    KeyboardAwayFrom(w);
  }
  // The area brought up windows of its own choosing on the way (the next in its own order as
  // the active one went, then that one again as it lost the activation): every window goes
  // back to its place, with the active one in front.
  for (const auto& s : stack)
    if (s && s->isVisible()) s->raise();
  if (ChildWindow* now = activeChild()) now->subWindow()->raise();
}

QList<ChildWindow*> frmTop::loadedWindows() const {
  QList<ChildWindow*> out;
  for (const auto& p : loaded_)
    if (p && p->isLoaded()) out.append(p.data());
  return out;
}

ChildWindow* frmTop::activeChild() const {
  if (active_ && active_->isShown()) return active_.data();
  return nullptr;
}

ChildWindow* frmTop::findLoaded(const QString& formName) const {
  for (ChildWindow* w : loadedWindows())
    if (w->formName().compare(formName, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

void frmTop::OnSubWindowActivated(QMdiSubWindow* sub) {
  // While a window goes, the area activates one of its own choosing: the window that takes
  // over is chosen after it has gone.
  if (!sub || handingOver_) return;
  auto* w = qobject_cast<ChildWindow*>(sub->widget());
  if (!w) return;
  // The window active before leaves first; when its leaving brought a window forward, that
  // window's own activation has already run.
  if (ChildWindow* before = activationOrder_.isEmpty() ? nullptr : activationOrder_.first().data();
      before && before != w) {
    // The user went on to another window: coming back is a move of the user's.
    before->focusWorkFailed_ = false;
    before->onDeactivated();
    if (mdi_->activeSubWindow() != sub) return;
  }
  active_ = w;
  activationOrder_.removeAll(w);
  activationOrder_.removeAll(nullptr);
  activationOrder_.prepend(w);
  RebuildWindowsMenu();
  SetMenus(w);
  w->onActivated();
  // Activated by the area (a click on its frame, another window going): it takes the keyboard
  // back to the control it had. Left alone, the area would put it on a control of its own
  // choosing.
  if (QWidget* f = QApplication::focusWidget(); w->lastFocus_ && !(f && w->isAncestorOf(f)))
    FocusChild(w);
}

void frmTop::SetMenus(ChildWindow* w) {
  if (!w) return;
  const RightClickStates rc = SetContextTools(w->menuContent(), FromQt(w->formName()));
  auto apply = [this](const char* name, ItemState s, bool visibility) {
    QAction* a = rightClickItem(name);
    if (!a || s == ItemState::Keep) return;
    if (visibility) a->setVisible(s == ItemState::On);
    else a->setEnabled(s == ItemState::On);
  };
  apply("mnuRCMakeMissing", rc.makeMissingVisible, true);
  apply("mnuRCBlank1", rc.blank1Visible, true);
  apply("mnuRCEditGraph", rc.editGraphVisible, true);
  apply("mnuRCListGraphValues", rc.listValuesVisible, true);
  apply("mnuRCListGraphValues", rc.listValuesEnabled, false);
  apply("mnuRCCut", rc.cutEnabled, false);
  apply("mnuRCCopy", rc.copyEnabled, false);
  apply("mnuRCPaste", rc.pasteEnabled, false);
  apply("mnuRCDelete", rc.deleteEnabled, false);
}

void frmTop::RebuildWindowsMenu() {
  QMenu* m = menu("ID_mnuWindow");
  if (!m) return;
  const int fixed = WindowMenuFixedEntries();
  QList<QAction*> actions = m->actions();
  for (int i = fixed; i < actions.size(); ++i) {
    m->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  QStringList captions;
  for (ChildWindow* w : loadedWindows()) {
    // A minimised window is listed too: its entry is the way back to it.
    if (!w->isOpen()) continue;
    if (kNeverListed.contains(w->formName().toLower())) continue;
    const QString caption = w->windowTitle();
    bool dup = false;
    for (const QString& c : captions) dup = dup || c.compare(caption, Qt::CaseInsensitive) == 0;
    if (dup) continue;
    if (captions.isEmpty()) m->addSeparator()->setObjectName("separator");
    captions.append(caption);
    QAction* a = m->addAction(caption);
    a->setObjectName(caption);
    a->setProperty("category", "WindowList");
    connect(a, &QAction::triggered, this, [this, caption] { ExecuteToolCommand(caption, "WindowList"); });
  }
}

void frmTop::RearrangeWindows() {
  ChildWindow* activeW = activeChild();
  if (!activeW || activeW->subWindow()->isMaximized()) return;
  const int stepX = static_cast<int>(std::lround(350 / TwipsPerPixelX()));
  const int stepY = static_cast<int>(std::lround(350 / TwipsPerPixelY()));
  int x = -stepX, y = -stepY;
  for (ChildWindow* w : loadedWindows()) {
    QMdiSubWindow* sub = w->subWindow();
    if (w == activeW || !sub->isVisible() || sub->isMinimized() || sub->isMaximized()) continue;
    sub->move(x + stepX, y + stepY);
    sub->raise();
    x = sub->x();
    y = sub->y();
  }
  activeW->subWindow()->move(x + stepX, y + stepY);
  activeW->subWindow()->raise();
}

void frmTop::UpdateRecentFiles(const QString& newFile) {
  const std::vector<std::string> files = UpdateRecentFilesList(FromQt(newFile));
  QMenu* m = menu("ID_mnuFile");
  if (!m) return;
  QList<QAction*> actions = m->actions();
  for (int i = kFileMenuFixedEntries; i < actions.size(); ++i) {
    m->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  for (size_t k = 0; k < files.size(); ++k) {
    if (k == 0) m->addSeparator()->setObjectName("separator");
    const int n = static_cast<int>(k) + 1;
    QAction* a = m->addAction("&" + QString::number(n) + " " + ToQt(AbbreviatePath(files[k], 40)));
    a->setObjectName("File" + QString::number(n));
    a->setProperty("category", "FileList");
    a->setProperty("fileIndex", n);
    a->setToolTip(ToQt(files[k]));
    connect(a, &QAction::triggered, this,
            [this, n] { ExecuteToolCommand("File" + QString::number(n), "FileList", n); });
  }
}

void frmTop::RefreshWindowCaptions() {
  // The windows visited, in this order; any other window keeps its caption.
  static const QStringList order = {
      "frmanisomap",   "frmanisomap2",   "frmanisomapx",      "frmautocor",        "frmautocor2",
      "frmautocorx",   "frmfreqws",      "frmfreqws2",        "frmfreqz",          "frmfreqz2",
      "frmkrig",       "frmkriguniformgrid", "frmmain",       "frmmain2",          "frmmap",
      "frmmapgraphkl", "frmmodelaniso",  "frmmodeliso",       "frmpolygonmap",     "frmpolygonws",
      "frmposting1d",  "frmposting2d",   "frmposting1d2",     "frmposting2d2",     "frmregressx",
      "frmregresswsx", "frmsemintervalsws", "frmsemintervalsws2", "frmsemintervalswsx",
      "frmsecondarydataws", "frmtransect", "frmzestbounds",   "frmcloud",          "frmcloudws"};
  struct Visit {
    QWidget* w;
    int step, k, sub;
  };
  QList<Visit> visits;
  QList<QWidget*> candidates;
  for (ChildWindow* w : loadedWindows()) candidates.append(w);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!candidates.contains(w)) candidates.append(w);
  const bool covariate = State().covariateAssigned;
  for (QWidget* w : candidates) {
    const QString name = w->objectName().toLower();
    const int k = w->property("zqTag").isValid() ? w->property("zqTag").toInt()
                  : qobject_cast<ChildWindow*>(w)  ? qobject_cast<ChildWindow*>(w)->tag().toInt()
                                                   : 0;
    if (const int i = static_cast<int>(order.indexOf(name)); i >= 0) {
      visits.append({w, i, name == "frmsecondarydataws" ? k : 0, 0});
    } else if (name == "frmautocorgraph" || name == "frmautocorws") {
      // Expanded graph windows and values worksheets: the Z ones first, then, only with a
      // covariate assigned, those of Z2 and X; per statistic kind the graph before the sheet.
      const QString variable = w->property("zqVariable").toString().toUpper();
      const bool isWs = name == "frmautocorws";
      if (variable == "Z2" || variable == "X") {
        if (!covariate) continue;
        visits.append({w, 100, k, (isWs ? 2 : 0) + (variable == "X" ? 1 : 0)});
      } else {
        visits.append({w, 99, k, isWs ? 1 : 0});
      }
    }
  }
  std::stable_sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) {
    return std::tie(a.step, a.k, a.sub) < std::tie(b.step, b.k, b.sub);
  });
  for (const Visit& v : visits) QMetaObject::invokeMethod(v.w, "SetWindowCaption");
  RebuildWindowsMenu();
}

void frmTop::PopupRightClickMenu(const QPoint& globalPos) {
  if (BusyDepth() > 0) return;
  rclick_->popup(globalPos);
}

void frmTop::PopupSheetMenu(Worksheet& ss, int col, int row, const QPoint& globalPos) {
  if (BusyDepth() > 0) return;
  SSRCMenuPrep(ss, col, row);
  PopupRightClickMenu(globalPos);
}

// --- window services --------------------------------------------------------------------------

bool frmTop::RestoreFormPosition(QWidget* w, const QString& name, const QString& tag, bool sizable) {
  if (!w) return false;
  const QScreen* s = QGuiApplication::primaryScreen();
  const QSize screenPx = s ? s->size() : QSize(1024, 768);
  const auto pos = ParseFormPosition(LoadFormPositionText(FromQt(name), FromQt(tag)),
                                     static_cast<int>(std::lround(screenPx.width() * TwipsPerPixelX())),
                                     static_cast<int>(std::lround(screenPx.height() * TwipsPerPixelY())));
  if (!pos) return false;
  const int left = static_cast<int>(std::lround(pos->left / TwipsPerPixelX()));
  const int top = static_cast<int>(std::lround(pos->top / TwipsPerPixelY()));
  const int width = static_cast<int>(std::lround(pos->width / TwipsPerPixelX()));
  const int height = static_cast<int>(std::lround(pos->height / TwipsPerPixelY()));
  const bool sized = sizable || name.compare("frmTop", Qt::CaseInsensitive) == 0;
  w->setWindowState(Qt::WindowNoState);
  if (w->isWindow()) {
    // A window (the main window, a dialog) is placed by its client area, as it is saved: its
    // frame is not known until the window manager has framed it, so a place given with the
    // frame (move) lands a window that is not yet shown off by the frame's height.
    const bool designedSize = !w->testAttribute(Qt::WA_Resized);
    w->setGeometry(QRect(QPoint(left, top), sized ? QSize(width, height) : w->size()));
    // A fixed-size window keeps the size its layout gives it when it is shown.
    if (!sized && designedSize) w->setAttribute(Qt::WA_Resized, false);
  } else {
    w->move(left, top);
    // A child window never opens smaller than its controls need (a size stored by an earlier
    // build, or under another font, can be): its labels would be cut.
    if (sized) w->resize(QSize(width, height).expandedTo(w->minimumSizeHint()));
  }
  if (pos->state == 1) w->setWindowState(Qt::WindowMinimized);
  else if (pos->state == 2) w->setWindowState(Qt::WindowMaximized);
  return true;
}

void frmTop::SaveFormPosition(QWidget* w, const QString& name, const QString& tag) {
  if (!w) return;
  FormPosition p;
  // A minimised or maximised window keeps the place and size it has in the normal state. A
  // window's place is its client area's (see RestoreFormPosition); a child window's is its
  // frame's within the main window's area.
  const QRect g = (w->isWindow() && (w->isMinimized() || w->isMaximized())) ? w->normalGeometry()
                                                                            : w->geometry();
  p.left = static_cast<int>(std::lround(g.x() * TwipsPerPixelX()));
  p.top = static_cast<int>(std::lround(g.y() * TwipsPerPixelY()));
  p.width = static_cast<int>(std::lround(g.width() * TwipsPerPixelX()));
  p.height = static_cast<int>(std::lround(g.height() * TwipsPerPixelY()));
  p.state = w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
  SaveFormPositionText(FromQt(name), FromQt(tag), p);
}

// --- toolbar layout ---------------------------------------------------------------------------

QString frmTop::toolbarLayoutPath() const {
  const QString folder = ToQt(State().userFolder);
  if (folder.isEmpty()) return {};
  return QDir(folder).filePath("ZQWin.atb");
}

bool frmTop::LoadToolbarLayout() {
  QFile f(toolbarLayoutPath());
  if (toolbarLayoutPath().isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
  QDataStream in(&f);
  quint32 magic = 0;
  qint32 version = 0;
  QByteArray state;
  QStringList hidden;
  in >> magic >> version;
  if (magic != kLayoutMagic || version != kLayoutVersion) return false;
  in >> state >> hidden;
  if (in.status() != QDataStream::Ok) return false;
  setHiddenBandEntries(hidden);
  return restoreState(state, kLayoutVersion);
}

bool frmTop::SaveToolbarLayout() {
  const QString path = toolbarLayoutPath();
  if (path.isEmpty()) return false;
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << kLayoutMagic << qint32(kLayoutVersion) << saveState(kLayoutVersion) << bandHidden_;
  return out.status() == QDataStream::Ok &&
         WriteFileAtomically(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()));
}

// --- desktop handler --------------------------------------------------------------------------

bool frmTop::OpenExternal(const QString& url) {
  if (Opener()) return Opener()(url);
  const QUrl u = url.contains("://") || url.startsWith("mailto:") ? QUrl(url) : QUrl::fromLocalFile(url);
  return QDesktopServices::openUrl(u);
}

void frmTop::SetExternalOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace zq
