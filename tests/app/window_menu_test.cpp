// The Window menu as the program builds it: its fixed entries, then the list of the open
// windows that no fixed entry opens.
#include <QMdiSubWindow>
#include <QMenu>

#include "anisotropy/frmAnisoMap.h"
#include "app_fixture.h"
#include "sheet_windows_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// One line per entry: "|" for a separator, else the caption, with a submenu's captions in
// brackets after its own.
QStringList Entries(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out << "|";
      continue;
    }
    QString line = a->text();
    if (QMenu* sub = a->menu()) line += " [" + Entries(sub).join(", ") + "]";
    out << line;
  }
  return out;
}

const QStringList kFixedEntries = {
    "&Cascade",
    "|",
    "Data &Worksheet",
    "Data Summary [&Primary Variate (Z), S&econdary Variate (Z2)]",
    "&Autocorrelation [&Primary Variate (Z), S&econdary Variate (Z2), C&ross Variate (Z x Z2)]",
    "&Interpolation",
    "&Map"};

TEST_F(AppTest, WindowMenuHoldsItsSevenFixedEntriesThenTheOpenWindows) {
  QMenu* window = top->menu("ID_mnuWindow");
  ASSERT_NE(window, nullptr);
  // The data worksheet, which start-up shows, has its fixed entry: no list yet.
  EXPECT_EQ(Entries(window), kFixedEntries);

  // The frequency window of Z is listed behind a separator; its entry brings it forward.
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  top->ExecuteToolCommand("ID_FrequencyZ");
  Pump();
  ChildWindow* freq = top->activeChild();
  ASSERT_NE(freq, nullptr);
  ASSERT_EQ(freq->formName(), "frmFreqZ");
  const QStringList entries = Entries(window);
  ASSERT_EQ(entries.size(), kFixedEntries.size() + 2);
  EXPECT_EQ(entries.mid(0, kFixedEntries.size()), kFixedEntries);
  EXPECT_EQ(entries.mid(kFixedEntries.size()), (QStringList{"|", freq->windowTitle()}));

  top->ExecuteToolCommand("ID_WindowDataWorksheet");
  Pump();
  ASSERT_NE(top->activeChild(), freq);
  window->actions().last()->trigger();
  Pump();
  EXPECT_EQ(top->activeChild(), freq);
}

// The surface window of Z minimised by its title bar stays in the Window menu, and its entry
// brings it back at its size; restored from its bar, it is listed at once, before any other
// window is activated.
TEST_F(SheetWindowsTest, MinimisedWindowStaysInTheWindowMenu) {
  QMenu* window = top->menu("ID_mnuWindow");
  ASSERT_NE(window, nullptr);
  RoomForTheInterpolationWindow();
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  top->ExecuteToolCommand("ID_VariogramZ");
  SettleWindows();
  frmAutocor* autocor = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_NE(autocor, nullptr);
  autocor->subWindow()->move(0, 0);
  ClickThroughWindow(autocor->cmdCalculate);
  ASSERT_TRUE(QTest::qWaitFor([] { return State().semCalculatedZ(); }, 60000));
  ClickThroughWindow(autocor->cmdSurface);
  frmAnisoMap* surface = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    surface = frmAnisoMap::Existing(AnalysisVariable::Z);
    return surface && surface->isShown();
  }, 60000));
  SettleWindows();
  QMdiSubWindow* frame = surface->subWindow();
  const QString caption = surface->windowTitle();
  auto entry = [&]() -> QAction* {
    for (QAction* a : window->actions())
      if (a->text() == caption && a->property("category").toString() == "WindowList") return a;
    return nullptr;
  };
  ASSERT_NE(entry(), nullptr) << caption.toStdString();
  // The autocorrelation window goes by its Exit, leaving the foot of the area, where a
  // minimised window lies, in sight.
  ClickThroughWindow(autocor->cmdExit);
  ASSERT_FALSE(autocor->isShown());

  ClickTitleBarButton(frame, QStyle::SC_TitleBarMinButton);
  ASSERT_TRUE(frame->isMinimized());
  EXPECT_NE(entry(), nullptr) << "a minimised window has its entry";
  ASSERT_NO_FATAL_FAILURE(FromMenu(*top, "ID_mnuWindow", {entry()}));
  SettleWindows();
  EXPECT_FALSE(frame->isMinimized()) << "the entry restores the window";
  EXPECT_TRUE(surface->isShown());
  EXPECT_EQ(top->activeChild(), surface);

  // Minimised by its bar's button and restored from its bar (the area's scroll bar covers the
  // bar's own buttons on this screen: the frame is restored as that button restores it).
  ClickTitleBarButton(frame, QStyle::SC_TitleBarMinButton);
  ASSERT_TRUE(frame->isMinimized());
  frame->showNormal();
  SettleWindows();
  ASSERT_FALSE(frame->isMinimized());
  EXPECT_NE(entry(), nullptr) << "listed at once after the restore";
}

}  // namespace
}  // namespace zq::test
