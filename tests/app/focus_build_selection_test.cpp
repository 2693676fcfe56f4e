// A box whose values need the data builds them when the user presses into it after a change in
// the data worksheet. Once the build is over (with the covariate caution answered or without
// one) the box is as a plain press leaves it: its whole text selected, so that a number typed
// replaces the text, and Tab stores that number. Driven on the Walker Lake samples with U as
// the covariate, through the program's registration, with the program's progress window and
// messages that are windows of their own, the main window activated again by the window
// manager only once the program has handled the press.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "interpolation_window/frmKrig.h"
#include "semivariance/semivariance_vars.h"
#include "shell/frmProgress.h"
#include "support/column_assign_qt.h"
#include "support/modal_messages_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

using Control = std::function<QWidget*()>;

struct SelectionCase {
  std::string name;
  const char* command;              // opens the window
  std::vector<Control> pressFirst;  // controls pressed first (that switch the box on)
  std::function<QLineEdit*()> box;
  const char* typed;                // a number the box takes as it stands
  std::function<double()> stored;   // the setting the box edits
};

enum class Caution { None, Answered };

struct Param {
  SelectionCase box;
  Caution caution;
};

void PrintTo(const Param& p, std::ostream* os) { *os << p.box.name << (p.caution == Caution::None ? "" : "_Caution"); }

class FocusBuildSelection : public AppTest, public ::testing::WithParamInterface<Param> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The program's own progress window, which lets events run while the data are built.
    progress_ = std::make_unique<frmProgress>(top.get());
    Services::Install(nullptr, nullptr, progress_.get(), nullptr, nullptr, nullptr);
    top->show();
    top->resize(1100, 760);
    InFront(top.get());
    if (GetParam().caution == Caution::None) {
      // The samples where U was measured: as many covariate values as primary ones.
      ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
    } else {
      // Every sample, U missing in 195 of them: each build cautions that Z2 has fewer values.
      ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
      State().wsRebuildOnReassign = true;
      services.messages.Answer(MsgAnswer::OK);
      ASSERT_NO_FATAL_FAILURE(AssignOnItsRow(ws()->ssData, 4, DataRole::Z2));
      LetEventsRun();
      ASSERT_TRUE(services.messages.Saw(kCaution));
    }
    ASSERT_TRUE(State().covariateBuilt);
    top->RefreshAllTools();
    InFront(top.get());
  }

  void TearDown() override {
    Services::Install(nullptr, nullptr, &services.progress, nullptr, nullptr, nullptr);
    AppTest::TearDown();
    progress_.reset();
  }

  static constexpr const char* kCaution = "Caution: There are fewer covariate (Z2) values";

  void ChooseFromWindowMenu(const ChildWindow* w) {
    top->ExecuteToolCommand(w->windowTitle(), "WindowList");
    LetEventsRun();
  }

  std::unique_ptr<frmProgress> progress_;
};

// The window opened by its command and the box switched on; in the data worksheet the Y of
// sample 20 changed to 89 with Enter (Rebuild lights up); the window chosen from the Window
// menu, then a press into the box through the platform window.
TEST_P(FocusBuildSelection, APressIntoTheBoxAfterTheBuildSelectsItsText) {
  const SelectionCase& c = GetParam().box;
  top->ExecuteToolCommand(c.command);
  LetEventsRun();
  auto* window = qobject_cast<ChildWindow*>(top->mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(window, nullptr);
  for (const auto& first : c.pressFirst) ClickThroughWindow(first(), QPoint(6, first()->height() / 2));
  QLineEdit* box = c.box();
  ASSERT_TRUE(box && box->isEnabled());

  ChooseFromWindowMenu(ws());
  ClickCell(ws()->ssData, 20, 2);
  TypeKeys("89");
  PressKey(Qt::Key_Return);
  ASSERT_TRUE(State().wsRebuildNeeded);
  ASSERT_TRUE(ws()->cmdRecalc->isEnabled()) << "Rebuild lights up";
  ChooseFromWindowMenu(window);

  ModalMessages messages(services.messages, top.get());
  messages.giveBackAtMost = 0;  // the main window is activated again below, after the press
  if (GetParam().caution == Caution::Answered) messages.Answer(MsgAnswer::OK);
  ClickThroughWindow(box);
  InFront(top.get());
  EXPECT_TRUE(State().dataBuilt) << "the press built the data";
  EXPECT_EQ(messages.Saw(kCaution), GetParam().caution == Caution::Answered);
  ASSERT_EQ(QApplication::focusWidget(), box);
  ASSERT_FALSE(box->text().isEmpty());
  EXPECT_EQ(box->selectedText().toStdString(), box->text().toStdString()) << "the whole text is selected";

  TypeKeys(c.typed);
  EXPECT_EQ(box->text().toStdString(), c.typed) << "the number typed replaces the text";
  PressTab();
  EXPECT_EQ(c.stored(), std::stod(c.typed)) << "Tab stores the number typed; the box shows "
                                            << box->text().toStdString();
  EXPECT_TRUE(messages.answers.empty()) << "every question asked";
}

frmKrig* Krig() { return frmKrig::Existing(); }
InterpolationSettings& K() { return State().krgSettings; }
CokrigingSettings& C() { return State().krgCokrigSettings; }

// The autocorrelation window's lag and axis boxes of a variable.
std::vector<SelectionCase> AutocorCases(const std::string& prefix, const char* command, AnalysisVariable v) {
  auto row = [&](const char* name, QLineEdit* frmAutocor::*member, const char* typed, double LagSettings::*field) {
    return SelectionCase{prefix + name, command, {}, [v, member] { return frmAutocor::Existing(v)->*member; }, typed,
                         [v, field] { return VarsOf(State(), v).lag.*field; }};
  };
  return {row("_ActiveLag", &frmAutocor::txtActiveLag, "100", &LagSettings::activeLag),
          row("_LagInterval", &frmAutocor::txtActiveStep, "12", &LagSettings::lagInterval),
          row("_PrincipalAxis", &frmAutocor::txtSemAxis, "40", &LagSettings::principalAxis),
          row("_AxisTolerance", &frmAutocor::txtSemAxisTolerance, "40", &LagSettings::axisTolerance)};
}

// The interpolation window's guarded boxes: the cutoff (Indicator ticked first), the simple
// kriging mean (Simple chosen first), and the four boxes of each search neighbourhood (the
// ellipse chosen first for its angle, length and width; the covariate's own search first).
std::vector<SelectionCase> KrigingCases() {
  std::vector<SelectionCase> out = {
      {"Kriging_Cutoff", "ID_Krig", {[] { return Krig()->chkKrigIndicator; }}, [] { return Krig()->txtKrigCutoff; },
       "500", [] { return K().cutoffs[0]; }},
      {"Kriging_SimpleMean", "ID_Krig", {[] { return Krig()->optKrigType[1]; }},
       [] { return Krig()->txtSimpleKrigingMean; }, "300", [] { return K().skMean; }}};
  for (int t = 0; t < 2; ++t) {
    const std::string prefix = t == 0 ? "Kriging_Search" : "Cokriging_CovariateSearch";
    const char* command = t == 0 ? "ID_Krig" : "ID_CoKrig";
    std::vector<Control> own;
    if (t == 1) own.push_back([] { return Krig()->chkSearchSameAsPrimary; });
    std::vector<Control> ellipse = own;
    ellipse.push_back([t] { return Krig()->search[t].optSearchShape[1]; });
    out.push_back({prefix + "Radius", command, own, [t] { return Krig()->search[t].txtSearchRadius; }, "300",
                   [t] { return t == 0 ? K().searchRadius : C().searchRadius; }});
    out.push_back({prefix + "Angle", command, ellipse, [t] { return Krig()->search[t].txtSearchAngle; }, "40",
                   [t] { return t == 0 ? K().searchAngle : C().searchAngle; }});
    out.push_back({prefix + "Length", command, ellipse, [t] { return Krig()->search[t].txtSearchRadiusLength; },
                   "250", [t] { return t == 0 ? K().searchLength : C().searchLength; }});
    out.push_back({prefix + "Width", command, ellipse, [t] { return Krig()->search[t].txtSearchRadiusWidth; },
                   "120", [t] { return t == 0 ? K().searchWidth : C().searchWidth; }});
  }
  return out;
}

std::vector<Param> AllCases() {
  std::vector<Param> out;
  for (auto& part : {AutocorCases("Z", "ID_VariogramZ", AnalysisVariable::Z),
                     AutocorCases("Z2", "ID_VariogramZ2", AnalysisVariable::Z2),
                     AutocorCases("X", "ID_VariogramX", AnalysisVariable::X), KrigingCases()})
    for (const SelectionCase& c : part)
      for (Caution caution : {Caution::None, Caution::Answered}) out.push_back({c, caution});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Boxes, FocusBuildSelection, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return info.param.box.name + (info.param.caution == Caution::None ? "" : "_Caution");
                         });

}  // namespace
}  // namespace zq::test
