// What OK in the import window leaves behind after a successful import of primary data: the
// description with every line read before the first data record, and the data arrays built
// at once, also where the user turned "Import new data" off in the preferences (stored in the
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

TEST_F(ImportOkTest, TheImportBuildsTheDataWhateverTheStoredPreferenceSays) {
  const std::string file = Write("twelve.txt", Samples());
  for (const char* stored : {"True", "False"}) {  // the stored "Import new data" preference
    SCOPED_TRACE(stored);
    services.settings.Set("ZQWin", "General", "wsDefaultRebuildOnImport", stored);
    RestartWith();
    services.messages.shown.clear();
    Import(file);
    ASSERT_EQ(ws()->ssData->sheet().LastDataRow(), 12);
    EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
    // The lines before the first sample, the empty ones after the names included.
    EXPECT_EQ(ws()->txtHeader->toPlainText().toStdString(), "Twelve samples\nX\tY\tV\n\n");
    EXPECT_EQ(State().wsDataTitleFirstLine, "Twelve samples");
    // Built at once, and the worksheet no longer shows a rebuild as due.
    EXPECT_TRUE(State().dataBuilt);
    EXPECT_EQ(State().dataX.size(), 12u);
    EXPECT_FALSE(State().wsRebuildNeeded);
    EXPECT_FALSE(ws()->RebuildLooksOutOfDate());
  }
}

}  // namespace
}  // namespace zq::test
