// The windows whose boxes take numbers, opened as a user opens them on the sample project, and
// the modal dialogs over them, each driven while it is open: for tests that go over every box
// of a number (its keys, its spin arrows). Call the helpers under ASSERT_NO_FATAL_FAILURE, or
// check HasFatalFailure() after them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <cmath>
#include <filesystem>
#include <functional>

#include "anisotropy/frmAnisoMap.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/frmCloud.h"
#include "interpolation/interpolation_state.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "shell/frmTop.h"
#include "support/dialog_answers_qt.h"
#include "support/scripted_services.h"
#include "support/typing_qt.h"
#include "support/walker_sample.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorgraph.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportProperties.h"
#include "worksheet/frmDataImportWSAssign.h"
#include "worksheet/frmDataImportWSAssignSecondary.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {

// Whether the user can reach `w` in `window`, once the tab pages that hold it are shown.
inline bool Reachable(QWidget* w, QWidget* window) {
  if (!w || !w->isEnabled()) return false;
  for (QWidget* p = w; p && p != window; p = p->parentWidget())
    if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget())) return false;
  return true;
}

// The number at the start of a box's text (a degree mark or a unit may follow it).
inline double NumberIn(const QString& text) {
  static const QRegularExpression number(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(0).toDouble() : std::nan("");
}

// The child window that holds `w` in front of the others in the main window, as the Window menu
// brings it (a step's redraw may have brought another one forward).
inline void InFrontOfTheOthers(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
      if (sub->mdiArea()->activeSubWindow() != sub) sub->mdiArea()->setActiveSubWindow(sub);
      LetEventsRun();
      return;
    }
}

// The next modal dialog, queued behind those before it in `answers`, shown in front and driven
// by `drive` (which closes it); it must be a `Dialog`.
template <class Dialog>
void ThenDriveAs(DialogAnswers& answers, std::function<void(Dialog&)> drive) {
  answers.ThenDrive([drive = std::move(drive)](QDialog& d) {
    auto* w = qobject_cast<Dialog*>(&d);
    ASSERT_NE(w, nullptr) << d.objectName().toStdString();
    InFront(w);
    drive(*w);
  });
}

// The modal dialog that `open` opens, driven by `drive`.
template <class Dialog>
void DriveDialog(const std::function<void()>& open, std::function<void(Dialog&)> drive) {
  DialogAnswers answers;
  ThenDriveAs<Dialog>(answers, std::move(drive));
  open();
  LetEventsRun();
  EXPECT_EQ(answers.remaining(), 0);
}

// The surface window of Z (after Calculate when needed) with its azimuth line on.
inline frmAnisoMap* OpenAzimuthOfZ(frmTop& top) {
  top.ExecuteToolCommand("ID_VariogramZ");
  LetEventsRun();
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  if (!a) return nullptr;
  if (!a->cmdSurface->isEnabled()) ClickOn(a->cmdCalculate);
  ClickOn(a->cmdSurface);
  LetEventsRun();
  frmAnisoMap* w = frmAnisoMap::Existing(AnalysisVariable::Z);
  if (w && !w->chkAzimuth->isChecked()) ClickMark(w->chkAzimuth);
  return w;
}

// The variance cloud of Z: its first variogram expanded, then the Cloud button there.
inline frmCloud* OpenCloudOfZ(frmTop& top) {
  top.ExecuteToolCommand("ID_VariogramZ");
  LetEventsRun();
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  if (!a) return nullptr;
  ClickOn(a->IsoExpandButton(1));
  ClickOn(frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud);
  return frmCloud::Existing();
}

// The map window over the default grid of the built data kriged into `grid`, its map drawn in
// 3-d, the window in front.
inline frmMap* OpenDrawn3dMap(frmTop& top, const std::filesystem::path& grid) {
  if (!KrigeDefaultGridInto(grid)) {
    ADD_FAILURE() << "the grid was not kriged";
    return nullptr;
  }
  top.ExecuteToolCommand("ID_3dMap");
  LetEventsRun();
  frmMap* w = frmMap::Existing();
  if (!w) return nullptr;
  ClickOn(w->cmdDraw);
  w->ShowWindow();
  LetEventsRun();
  return w;
}

// The import window that `importButton` opens with the sample chosen in the file dialog,
// driven by `drive` (which queues the dialogs it opens in `answers`), then its Cancel.
inline void InImportWindow(TestServices& services, QAbstractButton* importButton,
                           const std::function<void(frmDataImport&, DialogAnswers& answers)>& drive) {
  services.dialogs.Choose(WalkerPath(), 3);
  services.dialogs.answers.push_back(std::nullopt);  // the file dialog again after the import's Cancel
  DialogAnswers answers;
  ThenDriveAs<frmDataImport>(answers, [&](frmDataImport& imp) {
    drive(imp, answers);
    ClickThroughWindow(imp.cmdCancel);
  });
  ClickOn(importButton);
  LetEventsRun();
  EXPECT_EQ(answers.remaining(), 0);
}

// The data worksheet's Import file: in the import window, its File Import Properties (with a
// fixed number of header records, so that its Number box shows) driven by `properties`, then
// its Assign Fields driven by `assign`.
inline void WithImportDialogs(frmTop& top, TestServices& services,
                              std::function<void(frmDataImportProperties&)> properties,
                              std::function<void(frmDataImportWSAssign&)> assign) {
  top.ExecuteToolCommand("ID_Worksheet");
  LetEventsRun();
  frmDataWS* ws = frmDataWS::Existing();
  ASSERT_NE(ws, nullptr);
  InImportWindow(services, ws->cmdSelectFile, [&](frmDataImport& imp, DialogAnswers& answers) {
    ThenDriveAs<frmDataImportProperties>(answers, [&](frmDataImportProperties& props) {
      props.boxNumberofHeaderRecords->setCurrentIndex(2);
      emit props.boxNumberofHeaderRecords->activated(2);
      properties(props);
    });
    ThenDriveAs<frmDataImportWSAssign>(answers, assign);
    ClickThroughWindow(imp.cmdProperties);
    ClickThroughWindow(imp.cmdChange);
  });
}

// The jackknife data sheet's Import: the import window's Change opens Assign Fields of a
// secondary data import, with every field ticked that can be, driven by `assign`.
inline void WithSecondaryAssign(frmTop& top, TestServices& services,
                                std::function<void(frmDataImportWSAssignSecondary&)> assign) {
  top.ExecuteToolCommand("ID_Krig");
  LetEventsRun();
  frmKrig* krig = frmKrig::Existing();
  ASSERT_NE(krig, nullptr);
  ClickMark(krig->optKrigValidationType[1]);  // jackknife data
  ClickOn(krig->cmdDefineJacknife);
  frmSecondaryDataWS* sheet = frmSecondaryDataWS::Existing(kSecJackknife);
  ASSERT_NE(sheet, nullptr);
  InImportWindow(services, sheet->cmdImport, [&](frmDataImport& imp, DialogAnswers& answers) {
    ThenDriveAs<frmDataImportWSAssignSecondary>(answers, [&](frmDataImportWSAssignSecondary& w) {
      for (size_t i = 0; i < w.txt.size(); ++i)
        if (w.chk[i]->isEnabled() && !w.chk[i]->isChecked()) ClickMark(w.chk[i]);
      assign(w);
    });
    ClickThroughWindow(imp.cmdChange);
  });
}

}  // namespace zq::test
