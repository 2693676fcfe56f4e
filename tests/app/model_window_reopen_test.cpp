// The model windows after a project is saved and opened in a new run of the program: they show
// the model with the digits they showed before, opening one changes neither the model nor the
// project's saved state, and an edit gives what the same edit gives without the reopen, the
// cross variable's negative variogram included.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <cmath>
#include <map>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "core/number_format.h"
#include "models/frmModel.h"
#include "semivariance/semivariance_vars.h"
#include "support/typing_qt.h"
#include "support/walker_sample.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct Shown {
  std::string nugget, sill, range;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Shown& s) {
  return o << "nugget " << s.nugget << ", sill " << s.sill << ", range " << s.range;
}

class ModelReopenTest : public AppTest {
 protected:
  // The isotropic model window of Z opened by its button in the autocorrelation window, its
  // boxes read, and closed with OK.
  Shown OpenModelWindow() {
    top->ExecuteToolCommand("ID_VariogramZ");
    Pump();
    frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
    EXPECT_NE(w, nullptr);
    if (!w) return {};
    Shown shown;
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      auto* m = qobject_cast<frmModel*>(&d);
      ASSERT_NE(m, nullptr);
      shown = {m->txtNugget->text().toStdString(), m->txtSill->text().toStdString(),
               m->txtRangeMajor->text().toStdString()};
      m->cmdExit->click();
    });
    w->cmdIsoModel->click();
    Pump();
    EXPECT_EQ(answers.remaining(), 0);
    return shown;
  }
};

TEST_F(ModelReopenTest, TheModelWindowShowsTheSameDigitsAfterTheProjectIsReopened) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  const Shown before = OpenModelWindow();
  ASSERT_FALSE(before.nugget.empty());
  const std::string project = (dir_ / "walker.par").string();
  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_TRUE(std::filesystem::exists(project));
  ASSERT_FALSE(State().parametersChanged);
  const VariogramModel saved = State().semModelIsoZ;

  ASSERT_NO_FATAL_FAILURE(RestartWith(project));
  ASSERT_EQ(State().parameterFilePath, project);
  ASSERT_EQ(State().semModelIsoZ, saved);
  ASSERT_FALSE(State().parametersChanged);
  EXPECT_EQ(OpenModelWindow(), before);
  // Opening the window and leaving it with OK changed nothing: no question about unsaved work.
  EXPECT_EQ(State().semModelIsoZ, saved);
  EXPECT_FALSE(State().parametersChanged);
  services.messages.shown.clear();
  top->ExecuteToolCommand("ID_New");
  EXPECT_FALSE(services.messages.Saw("Save parameter file?"));
}

// Walker Lake's samples with V as Z and, as Z2, V mirrored (1000 - V) with a little noise of
// its own: the cross variogram runs below zero, the covariate's above.
std::string MirroredCovariateText() {
  std::string text = "X\tY\tZ\tZ2\n";
  int i = 0;
  for (const auto& r : WalkerRecords()) {
    const double noise = ((i++ * 37) % 21 - 10) * 0.5;
    text += FormatGeneral(r[1]) + "\t" + FormatGeneral(r[2]) + "\t" + FormatGeneral(r[3]) + "\t" +
            FormatGeneral(1000 - r[3] + noise) + "\n";
  }
  return text;
}

struct ModelWindowCase {
  const char* tool;
  AnalysisVariable v;
  bool anisotropic;
};
constexpr ModelWindowCase kModelWindows[] = {
    {"ID_VariogramZ", AnalysisVariable::Z, false},   {"ID_VariogramZ", AnalysisVariable::Z, true},
    {"ID_VariogramZ2", AnalysisVariable::Z2, false}, {"ID_VariogramZ2", AnalysisVariable::Z2, true},
    {"ID_VariogramX", AnalysisVariable::X, false},   {"ID_VariogramX", AnalysisVariable::X, true},
};

std::string CaseName(const ModelWindowCase& c) {
  return std::string(c.tool) + (c.anisotropic ? ", anisotropic" : ", isotropic");
}

// What a model window shows: its boxes, sliders and the goodness of fit of the selected type.
std::vector<std::string> WhatTheWindowShows(frmModel& m) {
  std::vector<std::string> shown;
  for (ModelParameter p : {ModelParameter::Nugget, ModelParameter::Sill, ModelParameter::RangeMajor,
                           ModelParameter::RangeMinor}) {
    if (!m.Box(p)) continue;
    shown.push_back(m.Box(p)->objectName().toStdString() + " " + m.Box(p)->text().toStdString());
    shown.push_back(m.Slider(p)->objectName().toStdString() + " " + std::to_string(m.Slider(p)->value()));
  }
  for (QLabel* l : {m.lblModelThisFit, m.lblR2ThisFit, m.lblRSSThisFit, m.lblSillProportionThisFit})
    shown.push_back(l->objectName().toStdString() + " " + l->text().toStdString());
  return shown;
}

class ModelEditAfterReopenTest : public ModelReopenTest {
 protected:
  // The main window on the screen and in front, as the program shows it.
  void MainWindowInFront() {
    top->resize(1366, 900);
    top->show();
    top->activateWindow();
    QApplication::setActiveWindow(top.get());
    Pump();
  }
  // Every model window opened in turn by its button, a range typed into Range (A) or Range
  // Major and the box left with Tab, as a user does, what the window shows then recorded, then
  // what it shows after Autofit, and the window closed with Cancel. `typed` holds the text
  // typed per window; empty, it is chosen (a round number some way above the effective range)
  // and kept.
  std::map<std::string, std::vector<std::string>> EditEveryRange(std::map<std::string, QString>& typed) {
    std::map<std::string, std::vector<std::string>> seen;
    for (const ModelWindowCase& c : kModelWindows) {
      SCOPED_TRACE(CaseName(c));
      top->ExecuteToolCommand(c.tool);
      Pump();
      frmAutocor* w = frmAutocor::Existing(c.v);
      EXPECT_NE(w, nullptr);
      if (!w) continue;
      DialogAnswers answers;
      answers.ThenDrive([&](QDialog& d) {
        auto* m = qobject_cast<frmModel*>(&d);
        ASSERT_NE(m, nullptr);
        InFront(m);
        const int t = m->editor().workingModel.modelType;
        ASSERT_GE(t, 1);
        QString& text = typed[CaseName(c)];
        if (text.isEmpty())
          text = QString::number(std::round(1.3 * m->editor().workingModel.effectiveRange[t - 1]));
        const std::string nugget = m->txtNugget->text().toStdString(), sill = m->txtSill->text().toStdString();
        Type(m->txtRangeMajor, text);
        // A range changes neither the nugget nor the sill.
        EXPECT_EQ(m->txtNugget->text().toStdString(), nugget);
        EXPECT_EQ(m->txtSill->text().toStdString(), sill);
        EXPECT_EQ(m->editor().workingModel.effectiveRange[t - 1], text.toDouble());
        seen[CaseName(c)] = WhatTheWindowShows(*m);
        // Autofit, which fits the cross variable's values mirrored.
        ClickOn(m->cmdRefit);
        for (std::string& s : WhatTheWindowShows(*m)) seen[CaseName(c)].push_back("refitted " + s);
        ClickOn(m->cmdCancel);
      });
      ClickThroughWindow(c.anisotropic ? w->cmdAnisoModel : w->cmdIsoModel);
      Pump();
      EXPECT_EQ(answers.remaining(), 0);
    }
    return seen;
  }
};

// The cross variogram running below zero: its model has a negative sill, which the cross
// variable's model windows edit mirrored. After the project was saved and opened again they
// took the model for a positive one: the sill showed as a sill too small for its format would
// ("-9.309E04"), both sliders stood at their left end, and a range typed made the sill 0. Every
// model window, edited after the reopen, shows what the same edit showed before it.
TEST_F(ModelEditAfterReopenTest, EveryModelWindowEditsAsBeforeTheProjectWasReopened) {
  MainWindowInFront();
  State().wsZ2Field = 4;  // the import's column assignments: Z2 in column 4
  Import(Write("mirrored.txt", MirroredCovariateText()));
  ASSERT_TRUE(State().covariateBuilt);
  for (const ModelWindowCase& c : kModelWindows) {
    if (c.anisotropic) continue;
    top->ExecuteToolCommand(c.tool);
    Pump();
    frmAutocor* w = frmAutocor::Existing(c.v);
    ASSERT_NE(w, nullptr);
    ClickThroughWindow(w->cmdCalculate);
    Pump();
    ASSERT_TRUE(VarsOf(State(), c.v).iso.fitted) << c.tool;
  }
  ASSERT_TRUE(State().semCrossNegative);
  const VariogramModel cross = State().semModelIsoX;
  ASSERT_GE(cross.modelType, 1);
  ASSERT_LT(cross.sill[cross.modelType - 1], 0);
  const std::string project = (dir_ / "mirrored.par").string();
  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_TRUE(std::filesystem::exists(project));

  std::map<std::string, QString> typed;
  const auto before = EditEveryRange(typed);
  ASSERT_EQ(before.size(), std::size(kModelWindows));

  ASSERT_NO_FATAL_FAILURE(RestartWith(project));
  ASSERT_EQ(State().parameterFilePath, project);
  MainWindowInFront();
  EXPECT_TRUE(State().semCrossNegative);
  const auto after = EditEveryRange(typed);
  for (const ModelWindowCase& c : kModelWindows)
    EXPECT_EQ(after.at(CaseName(c)), before.at(CaseName(c))) << CaseName(c);

  // OK keeps the cross variable's edited model with its negative sill, for the interpolation.
  const QString range = typed.at(CaseName({"ID_VariogramX", AnalysisVariable::X, false}));
  top->ExecuteToolCommand("ID_VariogramX");
  Pump();
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::X);
  ASSERT_NE(w, nullptr);
  const int t = State().semModelIsoX.modelType;
  const double sill = State().semModelIsoX.sill[t - 1];
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* m = qobject_cast<frmModel*>(&d);
    ASSERT_NE(m, nullptr);
    InFront(m);
    Type(m->txtRangeMajor, range);
    ClickOn(m->cmdExit);
  });
  ClickThroughWindow(w->cmdIsoModel);
  Pump();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_LT(State().semModelIsoX.sill[t - 1], 0);
  EXPECT_EQ(FormatNumber(State().semModelIsoX.sill[t - 1], "0.0000E+00"), FormatNumber(sill, "0.0000E+00"));
  EXPECT_EQ(State().semModelIsoX.effectiveRange[t - 1], range.toDouble());
}

}  // namespace
}  // namespace zq::test
