// Output file name and format rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/analysis_state.h"
#include "interpolation_window/output_file.h"
#include "support/scripted_services.h"

namespace zq::krigwin {
namespace {

using test::ServicesTest;

class OutputFileTest : public ServicesTest {
 protected:
  std::string& Name() { return State().krgOutputFile; }
  std::int32_t& Format() { return State().krgSettings.outputFormat; }
  std::string Cwd() const { return std::filesystem::current_path().string(); }
};

TEST_F(OutputFileTest, AChosenFormatGivesTheNameItsExtension) {
  Name() = "/data/site/a.krg";
  Format() = kGridNative;
  EXPECT_TRUE(SelectOutputFormat(1));
  EXPECT_EQ(Name(), "/data/site/a.grd");
  EXPECT_EQ(Format(), kGridSurfer);
  EXPECT_FALSE(SelectOutputFormat(1));  // already so
  // A native name under another native extension takes ".krg".
  Name() = "/data/x.blk";
  EXPECT_TRUE(SelectOutputFormat(0));
  EXPECT_EQ(Name(), "/data/x.krg");
  // A dot in a folder name is not an extension.
  Name() = "/my.data/site";
  SelectOutputFormat(3);
  EXPECT_EQ(Name(), "/my.data/site.out");
  EXPECT_EQ(ListIndexOfFormat(4), -1);
  EXPECT_EQ(ListIndexOfFormat(kGridGSLib), 3);
}

TEST_F(OutputFileTest, TypedNamesFollowTheExtensionRule) {
  struct Case {
    const char* typed;
    int formatBefore;
    std::string name;  // relative to the current folder
    int formatAfter;
  } cases[] = {
      {"result", kGridArcInfo, "result.asc", kGridArcInfo},  // no extension: the format's
      {"grid.asc", kGridNative, "grid.asc", kGridArcInfo},   // a known extension: its format
      {"x.blk", kGridSurfer, "x.blk", kGridNative},
      {"out.txt", kGridSurfer, "out.txt", kGridSurfer},      // another extension: kept, format kept
      {"  padded.GRD  ", kGridNative, "padded.GRD", kGridSurfer},
      {"grid", kGridGSLib, "grid.out", kGridGSLib},
  };
  for (const Case& c : cases) {
    Name() = "/elsewhere/old.krg";
    Format() = c.formatBefore;
    EXPECT_TRUE(EnterOutputFileName(c.typed)) << c.typed;
    EXPECT_EQ(Name(), Cwd() + "/" + c.name) << c.typed;
    EXPECT_EQ(Format(), c.formatAfter) << c.typed;
  }
  // The fill that follows a typed "out.txt" under Surfer gives "out.grd".
  SelectOutputFormat(ListIndexOfFormat(Format()));
  EXPECT_EQ(Name(), Cwd() + "/grid.out");

  // Empty text changes nothing; a change of letter case alone is no change.
  Name() = "/data/Site.krg";
  Format() = kGridNative;
  EXPECT_FALSE(EnterOutputFileName("   "));
  EXPECT_EQ(Name(), "/data/Site.krg");
  EXPECT_FALSE(EnterOutputFileName("/data/site.KRG"));
}

TEST_F(OutputFileTest, BrowseFilterAndIndex) {
  EXPECT_EQ(FilterIndexOfFormat(kGridGSLib), 4);
  EXPECT_EQ(FilterIndexOfFormat(kGridArcInfo), 3);
  EXPECT_NE(BrowseFilter().find("Surfer files (*.grd)|*.grd;|"), std::string::npos);
  Name() = "/data/a.krg";
  Format() = kGridGSLib;
  EXPECT_TRUE(BrowsedOutputFileName("/data/grid"));
  EXPECT_EQ(Name(), "/data/grid.out");
  EXPECT_TRUE(BrowsedOutputFileName("/data/grid.asc"));
  EXPECT_EQ(Format(), kGridArcInfo);
}

}  // namespace
}  // namespace zq::krigwin
