// The main window's one dispatcher of tool IDs: the commands the shell runs itself, the
// commands forwarded to the active child window, the registered commands of window modules,
// and the common end (Window-menu and recent-file entries).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <exception>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/dlgToolbar.h"
#include "shell/frmAbout.h"
#include "shell/frmChild.h"
#include "shell/frmTop.h"
#include "shell/frmUpdateCheck.h"
#include "shell/project_hooks.h"
#include "shell/startup.h"
#include "shell/update_check.h"

namespace zq {
namespace {

QString Fold(const QString& id) { return id.toLower(); }

std::string SettingText(const char* section, const char* key) {
  return Services::Settings().Get("ZQWin", section, key).value_or("");
}

// The mail and web commands without their address: what is missing and where to set it.
void AddressNotSet(const char* what, const char* key) {
  MsgBox(std::string("Sorry, no ") + what + " is set. To set one, add " +
             Services::Settings().WhereToSet("ZQWin", "Update", key) + ".",
         titles::Alert, MsgButtons::OK, MsgIcon::Information);
}

}  // namespace

void frmTop::BuildBuiltins() {
  auto add = [this](const char* id, std::function<bool()> f) { builtins_.insert(Fold(id), std::move(f)); };
  auto simple = [&add](const char* id, std::function<void()> f) {
    add(id, [f] {
      f();
      return true;
    });
  };

  // File commands.
  add("ID_New", [this] {
    if (!AskSaveFirst("Save parameter file?")) return false;
    RunResetProject();
    return true;
  });
  add("ID_Open", [this] {
    if (!AskSaveFirst("Save current parameters first?")) return false;
    FileDialogRequest r;
    r.title = "Open";
    r.filter = "Zequira files (*.par)|*.par|All files (*.*)|*.*";
    r.filterIndex = 1;
    r.initialDir = FromQt(QDir::currentPath());
    r.fileName = "*.par";
    const auto chosen = Services::FileDialogs().OpenFile(r);
    if (!chosen) return false;
    QDir::setCurrent(QFileInfo(ToQt(chosen->fileName)).absolutePath());
    OpenProjectFile(ToQt(chosen->fileName), false);
    return true;
  });
  simple("ID_Save", [] {
    if (ProjectHooks().save) ProjectHooks().save();
  });
  simple("ID_SaveFileAs", [] {
    if (ProjectHooks().saveAs) ProjectHooks().saveAs();
  });
  simple("ID_PrinterSetup", [] {});
  simple("ID_Exit", [this] { MenuExit(); });
  simple("ID_Toolbar", [this] { CustomizeToolbar(); });

  // Data commands with a precondition of the shell's own.
  add("ID_FrequencyZ", [this] {
    return WithPrecondition(State().dataBuilt,
                            "Data not yet defined; frequency distribution not available.",
                            "ID_FrequencyZ", true);
  });
  add("ID_QuantilesZ", [this] {
    return WithPrecondition(State().dataBuilt, "Data not yet defined; no coordinates to post.",
                            "ID_QuantilesZ", false);
  });
  add("ID_FrequencyZ2", [this] {
    return WithPrecondition(State().covariateBuilt,
                            "Covariate data not yet defined; frequency distribution not available.",
                            "ID_FrequencyZ2", false);
  });
  add("ID_QuantilesZ2", [this] {
    return WithPrecondition(State().covariateBuilt,
                            "Covariate data not yet defined; no coordinates to show.",
                            "ID_QuantilesZ2", false);
  });
  add("ID_SummaryStatisticsXRegression", [this] {
    return WithPrecondition(State().dataBuilt && State().covariateBuilt,
                            "Primary or covariate data are not yet defined; no regression to show.",
                            "ID_SummaryStatisticsXRegression", false);
  });
  for (const char* id : {"ID_FrequencyZ", "ID_QuantilesZ", "ID_FrequencyZ2", "ID_QuantilesZ2",
                         "ID_SummaryStatisticsXRegression"})
    guardedCommands_.insert(Fold(id));

  // The map in its current projection: the maps module registers ID_Map when it knows the
  // projection; otherwise the 3-D map.
  simple("ID_Map", [] {
    if (!RunRegisteredCommand("ID_Map")) RunRegisteredCommand("ID_3dMap");
  });

  // Window arrangement.
  simple("ID_Cascade", [this] { RearrangeWindows(); });

  // Help.
  simple("ID_Help", [this] { ShowHelp(1); });
  simple("ID_HowtoContact", [this] { ShowHelp(130); });
  simple("ID_Check", [this] { RunUpdateCheck(); });
  simple("ID_About", [this] { ShowAbout(); });
  simple("ID_Email", [] {
    const std::string mail = SettingText("Update", "SupportMail");
    if (mail.empty())
      AddressNotSet("support mail address", "SupportMail");
    else if (!OpenExternal("mailto:" + ToQt(mail)))
      MsgBox("Sorry, cannot access your mailer", titles::Alert, MsgButtons::OK, MsgIcon::Information);
  });
  simple("ID_GotoWWW", [] {
    const std::string page = SettingText("Update", "WebPage");
    if (page.empty())
      AddressNotSet("web page address", "WebPage");
    else if (!OpenExternal(ToQt(page)))
      MsgBox("Sorry, cannot access browser", titles::Alert, MsgButtons::OK, MsgIcon::Information);
  });

  // Commands that act on the active child window (its controls or hidden buttons).
  for (const char* id : {"ID_Print", "ID_ExportGraph", "ID_Cut", "ID_Copy", "ID_Paste", "ID_Delete",
                         "ID_EditGraph", "ID_ListGraphValues", "ID_ExportWorksheet", "ID_Sort",
                         "ID_IncreaseDecimals", "ID_DecreaseDecimals", "ID_SelectRow",
                         "ID_SelectColumn", "ID_SelectAll", "ID_InsertRow", "ID_InsertColumn",
                         "ID_DeleteRow", "ID_DeleteColumn"})
    childCommands_.insert(Fold(id));
}

bool frmTop::IsCommandAvailable(const QString& id) const {
  const QString f = Fold(id);
  if (f == "id_open") return static_cast<bool>(ProjectHooks().readParameterFile);
  if (f == "id_save") return static_cast<bool>(ProjectHooks().save);
  if (f == "id_savefileas") return static_cast<bool>(ProjectHooks().saveAs);
  if (f == "id_map") return HasRegisteredCommand("ID_Map") || HasRegisteredCommand("ID_3dMap");
  if (guardedCommands_.contains(f)) return HasRegisteredCommand(FromQt(id));
  return builtins_.contains(f) || childCommands_.contains(f) || HasRegisteredCommand(FromQt(id));
}

void frmTop::ExecuteToolCommand(const QString& id, const QString& category, int fileIndex) {
  // No exception leaves the handler: it is reported and the state stays as it was.
  try {
    // A command that saves the project or ends it takes what was typed into the box that has
    // the keyboard, as leaving the box would (a menu or a key leaves the keyboard there). (Exit
    // takes it in MenuExit, which the main window's close box runs too.) A cell being typed into
    // is taken before any command: every command works on the sheet as the user sees it, and
    // no open cell editor outlives a project that the command closes. An entry refused with a
    // message stops the command there, as it stops a press on a button: the keyboard is back in
    // the box or cell for another try. A paste into a cell being typed into is the sheet's own,
    // into the entry (Worksheet::Paste).
    static const QStringList kTakeTypedEntry = {"id_new", "id_open", "id_save", "id_savefileas"};
    const Worksheet* typedInto = SheetTypedInto();
    const bool pasteIntoEntry = Fold(id) == "id_paste" && typedInto && typedInto->PastesWhileTyping();
    if (kTakeTypedEntry.contains(Fold(id)) || category.compare("FileList", Qt::CaseInsensitive) == 0) {
      if (!CommitFocusedTextEntry()) return;
    } else if (!pasteIntoEntry && !CommitFocusedCellEntry()) {
      return;
    }
    if (RunCommand(id)) CommonEnd(id, category, fileIndex);
  } catch (const std::exception& e) {
    MsgBox(std::string("Unexpected error: ") + e.what(), titles::Alert, MsgButtons::OK,
           MsgIcon::Critical);
  }
}

bool frmTop::RunCommand(const QString& id) {
  if (id.isEmpty() || IsMenuId(FromQt(id))) return true;  // a menu runs no command
  const QString f = Fold(id);
  if (auto it = builtins_.constFind(f); it != builtins_.constEnd()) return (*it)();
  if (childCommands_.contains(f)) {
    if (!RunChildCommand(id)) RunRegisteredCommand(FromQt(id));
    return true;
  }
  RunRegisteredCommand(FromQt(id));
  return true;
}

bool frmTop::RunChildCommand(const QString& id) {
  ChildWindow* w = activeChild();
  if (!w) return false;
  if (w->handleCommand(id)) return true;
  const QString f = Fold(id);
  auto& mode = State().graphOutput.graphOutputMode;
  if (f == "id_print") {
    mode = 0;
    return w->pressPrint();
  }
  if (f == "id_exportgraph") {
    mode = 1;
    return w->pressPrint();
  }
  if (f == "id_editgraph") return w->pressEdit();
  if (f == "id_listgraphvalues") return w->pressList();
  return false;
}

bool frmTop::IsEnabledCommandKey(const QKeySequence& key) const {
  // Cut, Copy, Paste and Delete: a focused text box or sheet serves their keys on its own
  // selection, as the commands do.
  static const QStringList kServedByControls = {"id_cut", "id_copy", "id_paste", "id_delete"};
  for (auto it = tools_.cbegin(); it != tools_.cend(); ++it) {
    const QAction* a = it.value();
    if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcuts().contains(key))
      return !kServedByControls.contains(it.key());
  }
  return false;
}

bool frmTop::WithPrecondition(bool holds, const char* message, const QString& id, bool busy) {
  if (!holds) {
    MsgBox(message, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    return true;
  }
  if (busy) SetBusy(true);
  try {
    RunRegisteredCommand(FromQt(id));
  } catch (...) {
    if (busy) SetBusy(false);
    throw;
  }
  if (busy) SetBusy(false);
  return true;
}

bool frmTop::AskSaveFirst(const char* question) { return SaveChangesFirst(question); }

void frmTop::OpenProjectFile(const QString& path, bool viaRecentList) {
  auto& st = State();
  // A DOS-era file is converted into a new project; the running one is not reset beforehand.
  if (ProjectHooks().openLegacyFile && ProjectHooks().openLegacyFile(FromQt(path))) return;
  SetBusy(true);
  const bool holdsData =
      ProjectHooks().dataWorksheetHoldsData && ProjectHooks().dataWorksheetHoldsData();
  if (holdsData) {
    SetStatusText("Initializing analysis parameters; please wait....");
    RunResetProject();
    QApplication::processEvents();
  }
  bool ok = false;
  try {
    if (ProjectHooks().readParameterFile) ok = ProjectHooks().readParameterFile(FromQt(path));
    else
      MsgBox("Error reading parameter file; file not read.   ", titles::FileAlert, MsgButtons::OK,
             MsgIcon::Information);
  } catch (const std::exception&) {
    MsgBox("Error reading parameter file; file not read.   ", titles::FileAlert, MsgButtons::OK,
           MsgIcon::Information);
  }
  if (!ok) {
    if (viaRecentList) SetStatusText("Re-initializing analysis parameters; please wait....");
    RunResetProject();
    SetStatusText("");
    QApplication::processEvents();
  } else if (!st.parameterFilePath.empty()) {
    st.krgOutputFile = DeriveOutputName(st.parameterFilePath, st.krgOutputFile);
    // The output files of runs go beside the project now open (names without a folder are
    // taken in the current folder): its folder becomes current, as the Open dialog and the
    // command line make it, also for a project opened from the recent-file list.
    QDir::setCurrent(ToQt(GetFolderOfPath(st.parameterFilePath)));
  }
  SetStatusText("");
  SetBusy(false);
}

void frmTop::OpenRecentEntry(int n) {
  const std::string key = "FileName" + std::to_string(n);
  const std::string path = Services::Settings().Get("ZQWin", "Files", key).value_or("");
  if (path.empty()) {
    MsgBox("Sorry, could not access a file path for recent file entry " + std::to_string(n) + ".",
           titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    return;
  }
  // A modified project is offered for saving first, as Open does.
  if (!AskSaveFirst("Save current parameters first?")) return;
  OpenProjectFile(ToQt(path), true);
}

void frmTop::CommonEnd(const QString& id, const QString& category, int fileIndex) {
  if (category.compare("WindowList", Qt::CaseInsensitive) == 0) {
    for (ChildWindow* w : loadedWindows()) {
      if (w->windowTitle().compare(id, Qt::CaseInsensitive) == 0) {
        ShowChild(w);
        break;
      }
    }
  } else if (category.compare("FileList", Qt::CaseInsensitive) == 0) {
    OpenRecentEntry(fileIndex);
  }
  if (!exited_) raise();
}

void frmTop::ShowHelp(int contextId) {
  const QString path = ToQt(State().helpFilePath);
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    MsgBox("Sorry, the help is not installed with this copy of Zequira.", titles::Alert, MsgButtons::OK,
           MsgIcon::Information);
    return;
  }
  if (!OpenExternal(path))
    MsgBox("Sorry, the help could not be opened.", titles::Alert, MsgButtons::OK, MsgIcon::Information);
}

void frmTop::RunUpdateCheck() {
  QPointer<frmUpdateCheck> window;
  UpdateCheckHooks hooks;
  hooks.showWindow = [&window](const UpdateSettings& s) {
    window = new frmUpdateCheck(ToQt(s.webHost));
    window->adjustSize();
    CenterForm(window);
    window->show();
    QApplication::processEvents();
  };
  hooks.pumpCancelled = [&window] {
    QApplication::processEvents();
    return window && window->cancelled();
  };
  hooks.closeWindow = [&window] {
    delete window.data();  // not close(): the close box would count as Cancel
  };
  hooks.openUrl = [](const std::string& url) { return OpenExternal(ToQt(url)); };
  CheckForUpdates(hooks);
}

void frmTop::ShowAbout() {
  auto* about = new frmAbout(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  SetFixedDialogFrame(*about);
  SetDialogEnterKey(*about);
  about->open();  // modal for the application, without a nested event loop
}

void frmTop::CustomizeToolbar() {
  auto* dlg = new dlgToolbar(this);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  SetFixedDialogFrame(*dlg);
  dlg->open();
}

}  // namespace zq
