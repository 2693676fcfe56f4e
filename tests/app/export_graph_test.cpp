// Export Graph as the program runs it, on the Walker Lake posting map: the first export of a
// run is an enhanced metafile, the file is of the type chosen in the save dialog's list, a
// name ending in a dot takes the extension in place of the dot, and a file the dialog did not
// ask about is not replaced without the question.
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "platform/chart_output.h"
#include "posting/frmPosting.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the file's first bytes are those of the type, by the formats' own definitions: the
// PNG signature, a JPEG start-of-image marker, "BM", an EMF header record (type 1, " EMF" at
// byte 40) and a placeable WMF key.
bool IsOfType(const std::string& bytes, int type) {
  using namespace std::string_literals;
  switch (type) {
    case kExportPng: return bytes.starts_with("\x89PNG\r\n\x1a\n"s);
    case kExportJpg: return bytes.starts_with("\xFF\xD8\xFF"s);
    case kExportBmp: return bytes.starts_with("BM"s);
    case kExportEmf: return bytes.starts_with("\x01\x00\x00\x00"s) && bytes.size() > 44 && bytes.substr(40, 4) == " EMF";
    case kExportWmf: return bytes.starts_with("\xD7\xCD\xC6\x9A"s);
    default: return false;
  }
}

class ExportGraphTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
    top->ExecuteToolCommand("ID_QuantilesZ");
    QApplication::processEvents();
    frmPosting* w = frmPosting::Existing(PostingChart::Posting2dZ);
    ASSERT_NE(w, nullptr);
    top->ShowChild(w);
    QApplication::processEvents();
    ASSERT_EQ(top->activeChild(), w);
  }
  // Export Graph with the name typed into the save dialog and the type chosen in its list.
  void Export(const std::string& typed, int listEntry) {
    services.dialogs.Choose((dir_ / typed).string(), listEntry);
    top->ExecuteToolCommand("ID_ExportGraph");
    QApplication::processEvents();
  }
};

TEST_F(ExportGraphTest, TheFileIsOfTheTypeChosenInTheList) {
  auto& out = State().graphOutput;
  // Each entry differs from the type of the export before it (the first from EMF, the type
  // of the program's start).
  struct Case {
    const char* typed;
    int listEntry;  // 1 EMF, 2 BMP, 3 JPEG, 4 PNG, 5 WMF
    const char* written;
    int type;
  } cases[] = {
      {"meuseMap", 4, "meuseMap.png", kExportPng},
      {"meuseMap", 3, "meuseMap.jpg", kExportJpg},
      {"meuseMap", 2, "meuseMap.bmp", kExportBmp},
      {"meuseMap", 5, "meuseMap.wmf", kExportWmf},
      {"meuseMap", 1, "meuseMap.emf", kExportEmf},
      // A name with an extension: a known one gives the type whatever the list says, any
      // other keeps the name and the type of the last export.
      {"siteMap.BMP", 4, "siteMap.BMP", kExportBmp},
      {"siteMap.png", 3, "siteMap.png", kExportPng},
      {"siteMap.gif", 2, "siteMap.gif", kExportPng},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / entry " + std::to_string(c.listEntry));
    const int before = out.graphExportType;
    Export(c.typed, c.listEntry);
    ASSERT_FALSE(services.dialogs.requests.empty());
    EXPECT_EQ(services.dialogs.requests.back().title, "Save graphics file");
    EXPECT_EQ(services.dialogs.requests.back().filterIndex, before + 1) << "opens on the last export's type";
    EXPECT_TRUE(IsOfType(Bytes(dir_ / c.written), c.type)) << c.written;
    EXPECT_EQ(out.graphFileName, (dir_ / c.written).string());
    EXPECT_EQ(out.graphExportType, c.type);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "meuseMap"));
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
}

TEST_F(ExportGraphTest, TheFirstExportOfARunIsAnEnhancedMetafile) {
  auto& out = State().graphOutput;
  // Start-up has reset the project, which names the last graph file ZQGraph.wmf: the name
  // does not choose the type.
  ASSERT_EQ(std::filesystem::path(out.graphFileName).filename(), "ZQGraph.wmf");
  services.dialogs.Choose((dir_ / "firstMap").string(), ScriptedFileDialogs::kOfferedEntry);
  top->ExecuteToolCommand("ID_ExportGraph");
  QApplication::processEvents();
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  EXPECT_EQ(services.dialogs.requests[0].filterIndex, 1) << "the dialog opens on Enhanced metafiles";
  EXPECT_TRUE(IsOfType(Bytes(dir_ / "firstMap.emf"), kExportEmf));
  EXPECT_EQ(out.graphFileName, (dir_ / "firstMap.emf").string());
  EXPECT_EQ(out.graphExportType, kExportEmf);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "firstMap.wmf"));
}

TEST_F(ExportGraphTest, ANameEndingInADotTakesTheExtensionInPlaceOfTheDot) {
  auto& out = State().graphOutput;
  struct Case {
    const char* typed;
    int listEntry;
    const char* written;
    int type;
  } cases[] = {
      {"meuseMap.", 4, "meuseMap.png", kExportPng},
      {"meuseMap..", 2, "meuseMap.bmp", kExportBmp},
      {"site.map.", 3, "site.map.jpg", kExportJpg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Export(c.typed, c.listEntry);
    EXPECT_TRUE(IsOfType(Bytes(dir_ / c.written), c.type)) << c.written;
    EXPECT_EQ(out.graphFileName, (dir_ / c.written).string());
    EXPECT_EQ(out.graphExportType, c.type);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".."), std::string::npos) << entry.path();
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;

  // The name written is another file than the one the dialog asked about: an existing one
  // is replaced only after the question.
  std::ofstream(dir_ / "meuseMap.png", std::ios::binary) << "an earlier picture";
  services.messages.Answer(MsgAnswer::No);
  Export("meuseMap.", 4);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "Overwrite existing file?");
  EXPECT_EQ(Bytes(dir_ / "meuseMap.png"), "an earlier picture");
}

TEST_F(ExportGraphTest, AFileTheDialogDidNotAskAboutIsReplacedOnlyAfterTheQuestion) {
  auto& out = State().graphOutput;
  Export("meuseMap", 4);
  const std::filesystem::path png = dir_ / "meuseMap.png";
  ASSERT_TRUE(IsOfType(Bytes(png), kExportPng));
  Export("other.jpg", 3);
  std::ofstream(png, std::ios::binary) << "an earlier picture";

  // The dialog saw "meuseMap", which does not exist; the file written would be meuseMap.png.
  services.messages.Answer(MsgAnswer::No);
  Export("meuseMap", 4);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "Overwrite existing file?");
  EXPECT_EQ(services.messages.shown[0].title, "Zequira File Alert");
  EXPECT_EQ(services.messages.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(Bytes(png), "an earlier picture");
  EXPECT_EQ(out.graphFileName, (dir_ / "other.jpg").string()) << "No is a cancel";
  EXPECT_EQ(out.graphExportType, kExportJpg);
  EXPECT_TRUE(frmPosting::Existing(PostingChart::Posting2dZ)->isVisible());

  services.messages.Answer(MsgAnswer::Yes);
  Export("meuseMap", 4);
  ASSERT_EQ(services.messages.shown.size(), 2u);
  EXPECT_TRUE(IsOfType(Bytes(png), kExportPng));
  EXPECT_EQ(out.graphFileName, png.string());
  EXPECT_EQ(out.graphExportType, kExportPng);

  // The name the dialog returned is the one it asked about: no second question.
  Export("meuseMap.png", 4);
  EXPECT_EQ(services.messages.shown.size(), 2u);
  EXPECT_TRUE(IsOfType(Bytes(png), kExportPng));
}

}  // namespace
}  // namespace zq::test
