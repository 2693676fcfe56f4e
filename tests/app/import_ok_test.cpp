// What OK in the import window leaves behind after a successful import of primary data: the
// description with every line read before the first data record, and the data arrays built
// at once, unless the user turned "Import new data" off in the preferences (stored in the
// settings and read at start-up).
#include <QPlainTextEdit>
#include <QPushButton>

#include "app_fixture.h"
#include "platform/Worksheet.h"

namespace zq::test {
namespace {

// A title, the names, two empty lines, and twelve samples on a slanted plane.
std::string Samples() {
  std::string text = "Twelve samples\nX\tY\tV\n\n\n";
  for (int i = 0; i < 12; ++i)
    text += std::to_string(3 * (i % 4)) + "\t" + std::to_string(5 * (i / 4)) + "\t" + std::to_string(10 + i) + "\n";
  return text;
}

class ImportOkTest : public AppTest {};

TEST_F(ImportOkTest, TheImportBuildsTheDataUnlessTheStoredPreferenceSaysNot) {
  struct Case {
    const char* stored;  // the stored "Import new data" preference
    bool built;
  };
  const std::string file = Write("twelve.txt", Samples());
  for (const Case& c : {Case{"True", true}, Case{"False", false}}) {
    SCOPED_TRACE(c.stored);
    services.settings.Set("ZQWin", "General", "wsDefaultRebuildOnImport", c.stored);
    RestartWith();
    services.messages.shown.clear();
    Import(file);
    ASSERT_EQ(ws()->ssData->sheet().LastDataRow(), 12);
    EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
    // The lines before the first sample, the empty ones after the names included.
    EXPECT_EQ(ws()->txtHeader->toPlainText().toStdString(), "Twelve samples\nX\tY\tV\n\n");
    EXPECT_EQ(State().wsDataTitleFirstLine, "Twelve samples");
    // Built at once, or left to the user's Rebuild, which the worksheet shows as due.
    EXPECT_EQ(State().dataBuilt, c.built);
    EXPECT_EQ(State().wsRebuildNeeded, !c.built);
    EXPECT_EQ(ws()->RebuildLooksOutOfDate(), !c.built);
    if (!c.built) {
      ws()->cmdRecalc->click();
      EXPECT_TRUE(State().dataBuilt);
      EXPECT_EQ(State().dataX.size(), 12u);
    }
  }
}

}  // namespace
}  // namespace zq::test
