// A message that a control's focus brings comes once: a box or option of data not built yet
// builds them when it gets the keyboard, and when the build fails it says why; closing the
// message gives the keyboard back to the control, and that return builds nothing again.
// Driven on the Walker Lake samples with U as the covariate, after the user has assigned an
// empty column as Z (so that every build fails), with messages that are windows of their own,
// as the program's message boxes are: while one is up the main window is not the active one,
// and the window manager activates it again once the message has gone.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <string>

#include "empty_z_build_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "interpolation_window/frmKrig.h"
#include "support/column_assign_qt.h"
#include "support/modal_messages_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

class FocusBuildMessage : public EmptyZBuildTest {};

struct FocusCase {
  const char* name;
  const char* command;  // opens the window
  std::function<QWidget*()> control;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusBuildMessageOnce : public FocusBuildMessage, public ::testing::WithParamInterface<FocusCase> {};

// A press on the control through the platform window: the build fails, its message comes, the
// message is answered and the main window is activated again. The message came once, and a box
// shows nothing (no setting without data). The main window is activated again after three
// messages at most, so that a program that builds again for each return ends with a count.
TEST_P(FocusBuildMessageOnce, AFailedBuildOnFocusSaysWhyOnce) {
  const FocusCase& c = GetParam();
  ChildWindow* window = OpenThenAssignAnEmptyZ(c.command);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(top->activeChild(), window);
  QWidget* control = c.control();
  ASSERT_NE(control, nullptr);
  ModalMessages messages(services.messages, top.get());
  messages.giveBackAtMost = 3;
  ClickThroughWindow(control);
  InFront(top.get());
  ASSERT_EQ(messages.shown.size(), 1u) << "the build's message, once";
  EXPECT_NE(messages.shown[0].text.find(kNoZValues), std::string::npos);
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    EXPECT_EQ(box->text().toStdString(), "") << "a failed build empties the box";
  }
  EXPECT_FALSE(State().dataBuilt);
}

frmAutocor* Autocor(AnalysisVariable v) { return frmAutocor::Existing(v); }

INSTANTIATE_TEST_SUITE_P(
    Controls, FocusBuildMessageOnce,
    ::testing::Values(
        FocusCase{"Z_PrincipalAxis", "ID_VariogramZ", [] { return Autocor(AnalysisVariable::Z)->txtSemAxis; }},
        FocusCase{"Z_ActiveLag", "ID_VariogramZ", [] { return Autocor(AnalysisVariable::Z)->txtActiveLag; }},
        FocusCase{"Z_UniformOption", "ID_VariogramZ", [] { return Autocor(AnalysisVariable::Z)->optUniform; }},
        FocusCase{"Z2_AxisTolerance", "ID_VariogramZ2",
                  [] { return Autocor(AnalysisVariable::Z2)->txtSemAxisTolerance; }},
        FocusCase{"Z2_LagInterval", "ID_VariogramZ2", [] { return Autocor(AnalysisVariable::Z2)->txtActiveStep; }},
        FocusCase{"X_PrincipalAxis", "ID_VariogramX", [] { return Autocor(AnalysisVariable::X)->txtSemAxis; }},
        FocusCase{"X_UniformOption", "ID_VariogramX", [] { return Autocor(AnalysisVariable::X)->optUniform; }},
        FocusCase{"Kriging_SearchRadius", "ID_Krig", [] { return frmKrig::Existing()->search[0].txtSearchRadius; }}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// After a failed build the user is told again at each move of the user's own that needs the
// data (a press into another box, coming back from another window), and never by the keyboard
// coming back by itself (from another program, or the window chosen again while in front).
TEST_F(FocusBuildMessage, AFailedBuildIsToldOnceForEachMoveOfTheUser) {
  auto* window = static_cast<frmAutocor*>(OpenThenAssignAnEmptyZ("ID_VariogramZ"));
  ASSERT_NE(window, nullptr);
  ModalMessages messages(services.messages, top.get());
  messages.giveBackAtMost = 10;
  QWidget elsewhere;  // a window of another program
  struct Step {
    const char* move;
    std::function<void()> make;
    std::size_t messages;
  };
  const Step steps[] = {
      {"a press into Principal Axis", [&] { ClickThroughWindow(window->txtSemAxis); }, 1},
      {"a press into its tolerance", [&] { ClickThroughWindow(window->txtSemAxisTolerance); }, 1},
      {"another program and back",
       [&] {
         InFront(&elsewhere);
         InFront(top.get());
       },
       0},
      {"the window chosen again in front", [&] { ChooseFromWindowMenu(window); }, 0},
      {"the data worksheet, then back by the window's title bar",
       [&] {
         ClickCell(ws()->ssData, 5, 1);
         ClickOnTitleBar(window->subWindow());
       },
       1},
      {"the window chosen again in front", [&] { ChooseFromWindowMenu(window); }, 0},
  };
  for (const Step& s : steps) {
    const std::size_t before = messages.shown.size();
    s.make();
    InFront(top.get());
    EXPECT_EQ(messages.shown.size() - before, s.messages) << s.move;
  }
  EXPECT_EQ(QApplication::focusWidget(), window->txtSemAxisTolerance);
}

}  // namespace
}  // namespace zq::test
