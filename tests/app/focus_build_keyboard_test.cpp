// After a box, option or button that needs the data has tried to build them and failed, the
// window the user pressed into is the active window, in front of the others, with the keyboard
// in that control: what the user types next lands there, never in the data worksheet behind it.
// Driven on the Walker Lake samples with U as the covariate, after the user has assigned an
// empty column as Z (so that every build fails), with messages that are windows of their own
// and a main window that the window manager activates again once a message has gone.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "empty_z_build_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "core/sheet.h"
#include "interpolation_window/frmKrig.h"
#include "support/column_assign_qt.h"
#include "support/modal_messages_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

using Control = std::function<QWidget*()>;

struct KeyboardCase {
  std::string name;
  const char* command;              // opens the window
  std::vector<Control> pressFirst;  // controls pressed first (that switch the control on)
  Control control;                  // pressed into after the failed build
};

void PrintTo(const KeyboardCase& c, std::ostream* os) { *os << c.name; }

class FocusBuildKeyboard : public EmptyZBuildTest, public ::testing::WithParamInterface<KeyboardCase> {
 protected:
  // The window opened by its command while the data are built; then, in the data worksheet,
  // a press on the X of sample 1 and the empty column assigned as Z on its assignment row,
  // whose build fails with its message; then the window chosen from the Window menu, in front
  // of the worksheet, and the controls of the row pressed that switch its control on.
  ChildWindow* OpenThenAssignAnEmptyZ() {
    const KeyboardCase& c = GetParam();
    ChildWindow* window = EmptyZBuildTest::OpenThenAssignAnEmptyZ(c.command, true);
    if (!window) return nullptr;
    // A press on the box or circle of an option, which a wide option need not have at its centre.
    for (const auto& first : c.pressFirst) ClickThroughWindow(first(), QPoint(6, first()->height() / 2));
    EXPECT_EQ(top->activeChild(), window);
    return window;
  }
  // The window in front of every other window shown in the main window.
  QMdiSubWindow* FrontWindow() const {
    const QList<QMdiSubWindow*> stack = top->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
      if ((*it)->isVisible()) return *it;
    return nullptr;
  }
  // A press into the control through the platform window, whose build fails and says why; the
  // message answered, the main window is activated again. Then the window is the active one,
  // in front, with the keyboard in the control; 75 typed there is in the box, and with Tab
  // after it the data worksheet is as it was.
  void PressThenType(ChildWindow* window, QWidget* control) {
    const Sheet sheetBefore = ws()->ssData->sheet();
    ModalMessages messages(services.messages, top.get());
    ClickThroughWindow(control);
    InFront(top.get());
    ASSERT_EQ(messages.shown.size(), 1u) << "the build's message";
    EXPECT_NE(messages.shown[0].text.find(kNoZValues), std::string::npos);
    auto* box = qobject_cast<QLineEdit*>(control);
    if (box) {
      EXPECT_EQ(box->text().toStdString(), "") << "a failed build empties the box";
    }
    QWidget* keyboard = QApplication::focusWidget();
    EXPECT_EQ(keyboard, control) << "the keyboard is in " << (keyboard ? keyboard->objectName().toStdString() : "none");
    EXPECT_EQ(top->activeChild(), window) << "the window pressed into is the active one";
    EXPECT_EQ(FrontWindow(), window->subWindow()) << "the window pressed into is in front";
    TypeKeys("75");
    if (box) {
      EXPECT_EQ(box->text().toStdString(), "75") << "what was typed is in the box";
    }
    PressTab();
    InFront(top.get());
    EXPECT_TRUE(ws()->ssData->sheet() == sheetBefore)
        << "the data worksheet is as it was; X of sample 1: " << ws()->ssData->sheet().Text(1, 1);
  }
};

// The user is in the window, then presses into the control.
TEST_P(FocusBuildKeyboard, APressInTheWindow) {
  ChildWindow* window = OpenThenAssignAnEmptyZ();
  ASSERT_NE(window, nullptr);
  QWidget* control = GetParam().control();
  ASSERT_TRUE(control && control->isEnabled());
  PressThenType(window, control);
}

// The user is in the data worksheet (in front, the keyboard in the X of sample 1), moved
// aside so that the control shows beside it, then presses into the control.
TEST_P(FocusBuildKeyboard, APressFromTheDataWorksheet) {
  ChildWindow* window = OpenThenAssignAnEmptyZ();
  ASSERT_NE(window, nullptr);
  QWidget* control = GetParam().control();
  ASSERT_TRUE(control && control->isEnabled());
  ChooseFromWindowMenu(ws());
  ASSERT_EQ(QApplication::focusWidget(), ws()->ssData);
  QWidget* area = top->mdiArea()->viewport();
  const int controlTop = control->mapTo(area, QPoint(0, 0)).y();
  const int height = area->height() / 3;
  ws()->subWindow()->setGeometry(0, controlTop > height + 20 ? 0 : area->height() - height, area->width(), height);
  LetEventsRun();
  QWidget* under = top->childAt(control->mapTo(top.get(), control->rect().center()));
  ASSERT_TRUE(under == control || control->isAncestorOf(under)) << "the control shows beside the worksheet";
  PressThenType(window, control);
}

frmAutocor* Autocor(AnalysisVariable v) { return frmAutocor::Existing(v); }
frmKrig* Krig() { return frmKrig::Existing(); }

// The autocorrelation window's boxes, option and Calculate of a variable.
std::vector<KeyboardCase> AutocorCases(const std::string& prefix, const char* command, AnalysisVariable v) {
  auto row = [&](const char* name, auto member) {
    return KeyboardCase{prefix + name, command, {}, [v, member]() -> QWidget* { return Autocor(v)->*member; }};
  };
  return {row("_ActiveLag", &frmAutocor::txtActiveLag), row("_LagInterval", &frmAutocor::txtActiveStep),
          row("_PrincipalAxis", &frmAutocor::txtSemAxis), row("_AxisTolerance", &frmAutocor::txtSemAxisTolerance),
          row("_UniformOption", &frmAutocor::optUniform), row("_Calculate", &frmAutocor::cmdCalculate)};
}

// The interpolation window's guarded boxes: the cutoff (Indicator ticked first), the simple
// kriging mean (Simple chosen first), and the four boxes of each search neighbourhood (the
// ellipse chosen first for its angle, length and width; the covariate's own search first); and
// its Define buttons that build the data first (their boxes ticked first).
std::vector<KeyboardCase> KrigingCases() {
  std::vector<KeyboardCase> out = {
      {"Kriging_Cutoff", "ID_Krig", {[] { return Krig()->chkKrigIndicator; }}, [] { return Krig()->txtKrigCutoff; }},
      {"Kriging_SimpleMean", "ID_Krig", {[] { return Krig()->optKrigType[1]; }},
       [] { return Krig()->txtSimpleKrigingMean; }},
      {"Kriging_DefineGrid", "ID_Krig", {}, [] { return Krig()->cmdDefineUniformGrid; }},
      {"Kriging_DefineZBounds", "ID_Krig", {[] { return Krig()->chkBoundZ; }}, [] { return Krig()->cmdDefineZBounds; }},
      {"Kriging_DefinePolygons", "ID_Krig", {[] { return Krig()->chkPolygon; }},
       [] { return Krig()->cmdDefinePolygon; }}};
  for (int t = 0; t < 2; ++t) {
    const std::string prefix = t == 0 ? "Kriging_Search" : "Cokriging_CovariateSearch";
    const char* command = t == 0 ? "ID_Krig" : "ID_CoKrig";
    std::vector<Control> own;
    if (t == 1) own.push_back([] { return Krig()->chkSearchSameAsPrimary; });
    std::vector<Control> ellipse = own;
    ellipse.push_back([t] { return Krig()->search[t].optSearchShape[1]; });
    out.push_back({prefix + "Radius", command, own, [t] { return Krig()->search[t].txtSearchRadius; }});
    out.push_back({prefix + "Angle", command, ellipse, [t] { return Krig()->search[t].txtSearchAngle; }});
    out.push_back({prefix + "Length", command, ellipse, [t] { return Krig()->search[t].txtSearchRadiusLength; }});
    out.push_back({prefix + "Width", command, ellipse, [t] { return Krig()->search[t].txtSearchRadiusWidth; }});
  }
  return out;
}

std::vector<KeyboardCase> AllCases() {
  std::vector<KeyboardCase> out;
  for (auto& part : {AutocorCases("Z", "ID_VariogramZ", AnalysisVariable::Z),
                     AutocorCases("Z2", "ID_VariogramZ2", AnalysisVariable::Z2),
                     AutocorCases("X", "ID_VariogramX", AnalysisVariable::X), KrigingCases()})
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusBuildKeyboard, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<KeyboardCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zq::test
