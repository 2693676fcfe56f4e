// The Window menu as the program builds it: its fixed entries, then the list of the open
// windows that no fixed entry opens.
#include <QMenu>

#include "app_fixture.h"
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

}  // namespace
}  // namespace zq::test
