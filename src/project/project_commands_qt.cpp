// New, Open, Save and Save As of the main window, and what the project file needs of the
// windows: the data worksheet's sheet, the caption, the recent files and the refresh after
// a read.
#include "project/project_commands_qt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>

#include "core/analysis_hooks.h"
#include "core/data_build.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "interpolation/engine_hooks.h"
#include "maps/map_input.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "project/project_file.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmChild.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "shell/startup.h"
#include "worksheet/frmDataWS.h"

namespace zq {
namespace {

// Windows a new project leaves open: the main window and the data worksheet, the import
// windows, and the small windows that belong to no analysis.
bool KeptOpen(const QString& name) {
  static const QStringList kept = {
      "frmDataWS", "frmDataImport", "frmDataImportWSAssign", "frmDataImportWSAssignSecondary",
      "frmAbout", "frmProgress", "frmPostingSampleDetails", "frmCloudSampleDetails",
      "frmCloudMaskWarning", "frmZEstBounds", "frmWarningNotice", "frmChooseFreq",
      "frmPolynomial", "frmSplash"};
  for (const QString& k : kept)
    if (name.compare(k, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Every analysis window goes, shown or hidden, and at once, not when the event loop next
// runs: the variable that holds it is then empty, so that the initialisers that follow (and a
// project read after them) load a fresh window and fill it, as at start-up. A window left to
// go later would take their refresh with it, and the next command would load a new one that
// shows its design texts.
void UnloadAnalysisWindows() {
  QList<QPointer<ChildWindow>> going;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* c = qobject_cast<ChildWindow*>(w); c && !KeptOpen(c->formName())) going.append(c);
  for (const QPointer<ChildWindow>& c : going) {
    if (!c) continue;  // it went with a window before it
    QPointer<QMdiSubWindow> frame = c->subWindow();
    UnloadChildWindow(c);  // keeps its place for next time; the Window menu follows
    delete frame.data();
    delete c.data();
  }
}

}  // namespace

void ResetProject() {
  auto& s = State();
  SetStatusText("Initializing analysis parameters; please wait....");
  SetBusy(true);
  try {
    SetToolEnabled("ID_ExportActiveData", false);
    ResetProjectState(s, FromQt(QDir::currentPath()));
    EnableCovariateTools(false);
    UnloadAnalysisWindows();
    // The windows the initialisers fill are loaded anew by them.
    InitializeAnalysesForNewProject();
    frmDataWS* ws = frmDataWS::Instance();
    ws->InitializeDataWorksheet();
    if (frmTop* top = frmTop::Instance()) {
      ws->ShowWindow();
      top->RebuildWindowsMenu();
      top->setWindowTitle(ToQt(MainCaptionFor({})));
    }
  } catch (const std::exception&) {
    // A failing step is passed over; the reset always ends with the busy state released.
  }
  SetStatusText("");
  s.parametersChanged = false;
  SetBusy(false);
}

bool MenuSave() {
  if (State().parameterFilePath.empty()) return MenuSaveAs();
  if (WriteParameterFile()) return true;
  return MenuSaveAs();
}

bool MenuSaveAs() {
  auto& s = State();
  FileDialogRequest r;
  r.title = "Save As";
  r.filter = "Zequira files (*.par)|*.par|All files (*.*)|*.*";
  r.filterIndex = 1;
  r.defaultExt = "par";
  r.overwritePrompt = true;
  r.initialDir = FromQt(QDir::currentPath());
  if (!s.parameterFilePath.empty()) r.fileName = s.parameterFilePath;
  else if (!s.wsBaseInputFile.empty()) r.fileName = StripExtension(s.wsBaseInputFile) + ".par";
  else r.fileName = "*.par";
  const auto chosen = Services::FileDialogs().SaveFile(r);
  if (!chosen) {
    s.cancelFlag = true;
    return false;
  }
  std::string name = chosen->fileName;
  if (name.size() >= 8 && EqualsNoCase(std::string_view(name).substr(name.size() - 8), ".par.par"))
    name.resize(name.size() - 4);
  const std::string previousPath = s.parameterFilePath;
  s.parameterFilePath = name;
  // The dialog asked before an existing file is replaced: the name is the user's now.
  s.confirmReplaceOnSave = false;
  // The save dialog leaves its folder the current one, as the Open dialog does: a name given
  // without a folder from now on is taken beside the project.
  QDir::setCurrent(QFileInfo(ToQt(name)).absolutePath());
  SetBusy(true);
  // A name without any dot gets the extension, and so does one ending in a dot (which has
  // none), in the dot's place.
  if (name.find('.') == std::string::npos || EndsInDot(name)) s.parameterFilePath = AddExtension(name, ".par");
  // The output name the program made from the project's name goes with the project; a name
  // the user typed stays where the user put it.
  const std::string previousOutput = s.krgOutputFile;
  if (!s.krgOutputFileTyped)
    s.krgOutputFile = OutputNameAfterSaveAs(previousPath, s.parameterFilePath, s.krgOutputFile);
  s.krgOutputFile = DeriveOutputName(s.parameterFilePath, s.krgOutputFile);
  if (s.krgOutputFile != previousOutput) CallHook(EngineHooks().showOutputFile);
  const bool ok = WriteParameterFile();
  SetToolEnabled("ID_Save", ok);
  SetBusy(false);
  return ok;
}

void RefreshWindowsAfterRead(bool readMapInput) {
  auto& s = State();
  auto& sem = SemivarianceHooks();
  // The data worksheet first: it reads the columns' decimals back from the restored sheet.
  // The project keeps those decimals, not the number formats that follow from them while
  // they are automatic (those live with the preferences, which a new run reads from the
  // settings store): they are derived again here, as the build and the decimals tools derive
  // them, before any window shows a number, so that every window shows the digits it showed
  // when the project was saved (and the model window does not round the model afresh).
  if (frmDataWS* ws = frmDataWS::Existing()) ws->ReformatDataWorksheet();
  UpdateAutoNumberFormats();
  CallHook(sem.loadAutocorWindow, AnalysisVariable::Z);
  if (s.covariateAssigned) {
    CallHook(sem.loadAutocorWindow, AnalysisVariable::Z2);
    CallHook(sem.loadAutocorWindow, AnalysisVariable::X);
  }
  // The grid stored in the project when a map was loaded; otherwise the input file named.
  if (readMapInput || s.mapLoaded()) LoadMapInputFile(!s.mapLoaded());
  s.cancelFlag = false;
  CallHook(EngineHooks().loadKrigingWindow);
  CallHook(Hooks().buildSummaryStatistics, 0);
  if (s.covariateAssigned) CallHook(Hooks().buildCovariateSummaryStatistics, 0);
  // Worksheets over a state sheet follow the sheets the project restored.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* sheet = qobject_cast<Worksheet*>(w)) sheet->Refresh();
}

void RegisterProjectCommands() {
  auto& p = ProjectHooks();
  p.resetProject = ResetProject;
  p.readParameterFile = [](const std::string& path) { return ReadParameterFile(path); };
  p.save = MenuSave;
  p.saveAs = MenuSaveAs;

  auto& h = ProjectFileHook();
  h.dataWorksheetSheet = []() -> const Sheet* {
    frmDataWS* ws = frmDataWS::Existing();
    return ws ? &ws->ssData->sheet() : nullptr;
  };
  h.restoreDataWorksheet = [](Sheet&& sheet) {
    frmDataWS* ws = frmDataWS::Instance();
    ws->ssData->SetSheet(std::move(sheet));
    ws->ssData->ClearChangedByUser();
  };
  h.setMainCaption = [](const std::string& caption) {
    if (frmTop* top = frmTop::Instance()) top->setWindowTitle(ToQt(caption));
  };
  h.updateRecentFiles = [](const std::string& path) {
    if (frmTop* top = frmTop::Instance()) top->UpdateRecentFiles(ToQt(path));
  };
  h.refreshWindowsAfterRead = [] { RefreshWindowsAfterRead(); };
  if (frmTop* top = frmTop::Instance()) top->RefreshAllTools();
}

}  // namespace zq
