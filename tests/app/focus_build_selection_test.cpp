// A box whose values need the data builds them when the user presses into it after a change in
// the data worksheet. Once the build is over (with the covariate caution answered OK or without
// one) the box is as a plain press leaves it: its whole text selected, so that a number typed
// replaces the text, and Tab stores that number. The caution answered Cancel (by a click or by
// Esc) sends the user to the data worksheet to check the column assignments, whichever window
// was pressed into: the worksheet is in front with the keyboard, and what is typed next lands
// there, in no box of the window pressed into. Driven on the Walker Lake samples with U as the
// covariate, through the program's registration, with the program's progress window and
// messages that are windows of their own, the main window activated again by the window
// manager only once the program has handled the press.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "interpolation_window/frmKrig.h"
#include "platform/qt_services.h"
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

// The covariate caution of the build a press starts: none (as many covariate values as
// primary ones), answered OK, or answered Cancel by a click on Cancel or by Esc. Or, without a
// caution, the question of a sample ID column left empty answered No (the IDs kept).
enum class Caution { None, Answered, CancelClicked, CancelByEsc, SampleIdsKept };

struct Param {
  SelectionCase box;
  Caution caution;
  // The build starts as the keyboard comes back to the box with its window (chosen from the
  // Window menu), not by a press into it.
  bool onReturn = false;
};

std::string ParamName(const Param& p) {
  static const char* const kSuffix[] = {"", "_Caution", "_CautionCancelClicked", "_CautionCancelByEsc",
                                        "_SampleIdsKept"};
  return p.box.name + kSuffix[static_cast<int>(p.caution)] + (p.onReturn ? "_OnReturn" : "");
}

void PrintTo(const Param& p, std::ostream* os) { *os << ParamName(p); }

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
    if (GetParam().caution == Caution::None || GetParam().caution == Caution::SampleIdsKept) {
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
  static constexpr const char* kSampleIds = " Warning: All values in Sample ID column are missing";

  void ChooseFromWindowMenu(const ChildWindow* w) {
    top->ExecuteToolCommand(w->windowTitle(), "WindowList");
    LetEventsRun();
  }

  // The window opened by its command and the box switched on (with `pressed`, a press into
  // it). Returns the window (null when it did not open).
  ChildWindow* OpenWithTheBoxOn(bool pressed) {
    const SelectionCase& c = GetParam().box;
    top->ExecuteToolCommand(c.command);
    LetEventsRun();
    auto* window = qobject_cast<ChildWindow*>(top->mdiArea()->activeSubWindow()->widget());
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    for (const auto& first : c.pressFirst) ClickThroughWindow(first(), QPoint(6, first()->height() / 2));
    QLineEdit* box = c.box();
    EXPECT_TRUE(box && box->isEnabled());
    if (!box || !box->isEnabled()) return nullptr;
    if (pressed) {
      EXPECT_EQ(ClickThroughWindow(box), box);
    }
    return window;
  }

  // In the data worksheet the Y of sample 20 changed to 89 with Enter: Rebuild lights up.
  void ChangeASample() {
    ChooseFromWindowMenu(ws());
    ClickCell(ws()->ssData, 20, 2);
    TypeKeys("89");
    PressKey(Qt::Key_Return);
    // An empty column assigned the sample IDs besides, without a build.
    if (GetParam().caution == Caution::SampleIdsKept) {
      State().wsRebuildOnReassign = false;
      AssignOnItsRow(ws()->ssData, 12, DataRole::SampleId);
    }
    EXPECT_TRUE(State().wsRebuildNeeded);
    EXPECT_TRUE(ws()->cmdRecalc->isEnabled()) << "Rebuild lights up";
  }

  std::unique_ptr<frmProgress> progress_;
};

// A press into the box through the platform window after a sample changed.
TEST_P(FocusBuildSelection, APressIntoTheBoxAfterTheBuildSelectsItsText) {
  const SelectionCase& c = GetParam().box;
  ChildWindow* window = OpenWithTheBoxOn(false);
  ASSERT_NE(window, nullptr);
  ChangeASample();
  ChooseFromWindowMenu(window);
  QLineEdit* box = c.box();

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

class FocusBuildSentToTheWorksheet : public FocusBuildSelection {};

// After a sample changed, the window chosen from the Window menu and a press into the box
// through the platform window (or the keyboard coming back to the box with its window): the
// caution, answered Cancel by a click on its Cancel button or by Esc, as the program's message
// box takes them (or the question of the empty sample IDs, answered by a click on No). Once the
// main window is active again the data worksheet is the active window, in front, with the
// keyboard; 7 typed lands there, and no box of the window pressed into has changed (the
// covariate's windows go when the covariate is not built).
TEST_P(FocusBuildSentToTheWorksheet, TheDataWorksheetIsInFrontWithTheKeyboard) {
  ChildWindow* window = OpenWithTheBoxOn(GetParam().onReturn);
  ASSERT_NE(window, nullptr);
  ChangeASample();
  QPointer<QLineEdit> box = GetParam().box.box();
  std::vector<std::pair<QPointer<QLineEdit>, QString>> texts;
  for (QLineEdit* b : window->findChildren<QLineEdit*>())
    if (b != box) texts.emplace_back(b, b->text());

  QtMessageService messageBoxes;
  ProgramService<MessageService> programMessages(messageBoxes, services.messages);
  DialogAnswers answers;
  std::vector<std::string> shown;
  const Caution caution = GetParam().caution;
  answers.OtherwiseDrive([&](QDialog& d) {
    auto* message = qobject_cast<QMessageBox*>(&d);
    ASSERT_NE(message, nullptr) << d.objectName().toStdString();
    shown.push_back(message->text().toStdString());
    message->setWindowModality(Qt::ApplicationModal);
    InFront(message);
    if (caution == Caution::CancelByEsc) PressKey(Qt::Key_Escape);
    const auto refusal = caution == Caution::SampleIdsKept ? QMessageBox::No : QMessageBox::Cancel;
    if (QAbstractButton* b = message->button(refusal); b && message->isVisible()) ClickThroughWindow(b);
    if (message->isVisible()) message->reject();
  });
  ChooseFromWindowMenu(window);
  if (!GetParam().onReturn) ClickThroughWindow(box);
  InFront(top.get());
  ASSERT_EQ(shown.size(), 1u) << "the question, once";
  EXPECT_EQ(shown[0].rfind(caution == Caution::SampleIdsKept ? kSampleIds : kCaution, 0), 0u) << shown[0];
  EXPECT_FALSE(State().dataBuilt) << "the answer stops the build";

  auto name = [](const QWidget* w) { return w ? w->objectName().toStdString() : std::string("none"); };
  QWidget* keyboard = QApplication::focusWidget();
  EXPECT_EQ(top->activeChild(), ws()) << "the data worksheet is the active window";
  QMdiSubWindow* front = nullptr;
  for (QMdiSubWindow* f : top->mdiArea()->subWindowList(QMdiArea::StackingOrder))
    if (f->isVisible()) front = f;
  EXPECT_EQ(front, ws()->subWindow()) << "the data worksheet is in front";
  EXPECT_TRUE(keyboard && ws()->isAncestorOf(keyboard)) << "the keyboard is in " << name(keyboard);

  TypeKeys("7");
  keyboard = QApplication::focusWidget();
  EXPECT_TRUE(keyboard && ws()->isAncestorOf(keyboard)) << "7 lands in " << name(keyboard);
  if (box) {
    EXPECT_FALSE(box->text().contains('7')) << box->text().toStdString();
  }
  for (const auto& [b, text] : texts) {
    if (b) {
      EXPECT_EQ(b->text(), text) << name(b);
    }
  }
  PressKey(Qt::Key_Escape);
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

// Every box, with the cautions `cautions`.
std::vector<Param> AllCases(std::initializer_list<Caution> cautions) {
  std::vector<Param> out;
  for (auto& part : {AutocorCases("Z", "ID_VariogramZ", AnalysisVariable::Z),
                     AutocorCases("Z2", "ID_VariogramZ2", AnalysisVariable::Z2),
                     AutocorCases("X", "ID_VariogramX", AnalysisVariable::X), KrigingCases()})
    for (const SelectionCase& c : part)
      for (Caution caution : cautions) out.push_back({c, caution});
  return out;
}

std::string NameOf(const ::testing::TestParamInfo<Param>& info) { return ParamName(info.param); }

INSTANTIATE_TEST_SUITE_P(Boxes, FocusBuildSelection, ::testing::ValuesIn(AllCases({Caution::None, Caution::Answered})),
                         NameOf);
// Every box with the caution cancelled; a box of each kind of window with the sample IDs kept,
// and with the caution cancelled as the keyboard comes back to it.
std::vector<Param> CancelledCases() {
  std::vector<Param> out = AllCases({Caution::CancelClicked, Caution::CancelByEsc});
  for (Caution caution : {Caution::SampleIdsKept, Caution::CancelClicked, Caution::CancelByEsc})
    for (Param p : AllCases({caution}))
      if (p.box.name == "Z_ActiveLag" || p.box.name == "Kriging_SearchWidth") {
        p.onReturn = caution != Caution::SampleIdsKept;
        out.push_back(p);
      }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Boxes, FocusBuildSentToTheWorksheet, ::testing::ValuesIn(CancelledCases()), NameOf);

}  // namespace
}  // namespace zq::test
