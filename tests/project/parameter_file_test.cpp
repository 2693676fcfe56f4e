// The project file's layouts, its round trip and its refusals of damaged or foreign files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/analysis_hooks.h"
#include "core/sheet_io.h"
#include "interpolation/kriging_settings.h"
#include "project/parameter_file.h"
#include "project/parameter_records.h"
#include "project/project_file.h"
#include "project_file_test.h"
#include "project_fixture.h"
#include "support/earlier_sheet_blocks.h"
#include "support/scripted_services.h"
#include "worksheet/worksheet_commands.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

template <typename R>
std::size_t Bytes(R record) {
  std::string out;
  ParameterWriter w(out);
  Walk(w, record);
  return out.size();
}

std::string Write(AnalysisState& s, const Sheet* data = nullptr) {
  return WriteParameterBytes(s, StateWorksheetSheets(s, data));
}

TEST(ParameterRecords, RecordsHaveTheirSizesOnDisk) {
  // Every text empty: each costs its 2-byte length.
  GraphDetails g;
  InterpolationSettings k;
  for (std::string* t : {&k.yName, &k.errorName, &k.yTitle, &k.xFormat, &k.yFormat, &k.zFormat, &k.errorFormat})
    t->clear();
  struct Case {
    const char* record;
    std::size_t bytes, texts;
  };
  const Case cases[] = {
      {"GraphDetails", Bytes(g), 36},        {"ChartStyle", Bytes(ChartStyle{}), 0},
      {"PostingLevels", Bytes(PostingLevels{}), 10}, {"IdwSettings", Bytes(IdwSettings{}), 0},
      {"SimulationSettings", Bytes(SimulationSettings{}), 3},
      {"ContourDetails", Bytes(ContourDetails{}), 0},
      {"CokrigingSettings", Bytes(CokrigingSettings{}), 0},
      {"InterpolationSettings", Bytes(k), 19}, {"VariogramModel", Bytes(VariogramModel{}), 1},
      {"FractalFit", Bytes(FractalFit{}), 0},  {"StatisticsRecord", Bytes(StatisticsRecord{}), 0},
      {"RegressionRecord", Bytes(RegressionRecord{}), 0}};
  const std::size_t numbers[] = {498, 212, 90, 38, 90, 482, 102, 1240, 802, 46, 136, 96};
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].bytes, numbers[i] + 2 * cases[i].texts) << cases[i].record;
}

TEST(ParameterRecords, AxisMaximumOfXComesFirstAndFlagsAreMinusOne) {
  GraphDetails g;
  g.initialized = true;
  g.xAxis.axisMin = 1;
  g.xAxis.axisMax = 2;
  std::string out;
  ParameterWriter w(out);
  Walk(w, g);
  EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xFF);
  // The X axis block starts after 2 + 4 + 2 + 28 + 3 * (2 + 2 + 4 + 2 + 4) - 4 + 4 + 148 bytes;
  // find the two doubles by value instead of by offset.
  double two = 2, one = 1;
  const auto p2 = out.find(std::string(reinterpret_cast<char*>(&two), 8));
  const auto p1 = out.find(std::string(reinterpret_cast<char*>(&one), 8));
  ASSERT_NE(p2, std::string::npos);
  EXPECT_EQ(p1, p2 + 8);
  GraphDetails back;
  ParameterReader r(out);
  Walk(r, back);
  EXPECT_EQ(back, g);
  EXPECT_EQ(r.Left(), 0u);
}

// A text is stored one byte per character in the single-byte code page (Latin-1) wherever
// every character of it has a byte there. A text beyond the code page keeps its UTF-8 bytes,
// and so does one whose Latin-1 bytes would themselves read as UTF-8 ("Ã©" would come back
// as "é"). Counted strings and record texts alike; each reads back as it was written.
TEST(ParameterRecords, TextsTakeOneBytePerCharacterWhereTheCodePageHoldsThem) {
  struct Case {
    std::string text, stored;
  };
  const Case cases[] = {
      {"Lead (ppm)", "Lead (ppm)"},
      {"Z\xC3\xBCrich \xC2\xB0" "C", "Z\xFCrich \xB0" "C"},           // Zürich °C
      {"\xC3\xA0 \xC3\xBF \xC2\xA0 \xC2\xB5", "\xE0 \xFF \xA0 \xB5"},  // à ÿ, no-break space, µ
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},                             // € has no byte there
      {"\xCE\xA9 \xC3\xA9", "\xCE\xA9 \xC3\xA9"},                       // Ω é: the whole text stays
      {"\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9"},                         // Ã©
      {"", ""}};
  for (const Case& c : cases) {
    std::string out;
    ParameterWriter w(out);
    std::string text = c.text;
    w.Counted(text);
    w.Text(text);
    const auto n = static_cast<std::uint32_t>(c.stored.size());
    std::string expected;
    for (int i = 0; i < 4; ++i) expected += static_cast<char>((n >> (8 * i)) & 0xFF);
    expected += c.stored;
    expected += static_cast<char>(n & 0xFF);
    expected += static_cast<char>((n >> 8) & 0xFF);
    expected += c.stored;
    EXPECT_EQ(out, expected) << c.text;
    ParameterReader r(out);
    std::string counted, record;
    r.Counted(counted);
    r.Text(record);
    EXPECT_EQ(counted, c.text);
    EXPECT_EQ(record, c.text);
  }
  // What files of earlier versions hold reads as it always did: their UTF-8 texts, and
  // single-byte texts of the code page.
  for (const std::string& stored : {std::string("\x03\0\0\0S\xFC" "d", 7),
                                   std::string("\x04\0\0\0S\xC3\xBC" "d", 8)}) {
    ParameterReader r(stored);
    std::string text;
    r.Counted(text);
    EXPECT_EQ(text, "S\xC3\xBC" "d");
  }
}

class ParameterFileTest : public test::ProjectFileTest {};

// A project whose texts are all Latin-1 stores each of them as its Latin-1 bytes; read back,
// it holds the same texts and is written again byte for byte.
TEST_F(ParameterFileTest, LatinOneTextsAreStoredInTheCodePageAndReadBackByteForByte) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  struct Text {
    std::string* field;
    std::string utf8, latin1;
  };
  GraphDetails& g = a.graphVariogramZ[VariogramGraphIndex(1, -1)];
  const Text texts[] = {
      {&a.wsDataTitle, "H\xC3\xB6he \xC3\xBC" "ber NN\r\nBohrung S\xC3\xBC" "d",
       "H\xF6he \xFC" "ber NN\r\nBohrung S\xFC" "d"},
      {&a.wsZName, "Blei \xC2\xB5g/g", "Blei \xB5g/g"},
      {&a.wsBaseInputFile, "/donn\xC3\xA9" "es/f\xC3\xBC" "r.txt", "/donn\xE9" "es/f\xFC" "r.txt"},
      {&a.krgOutputFile, "/donn\xC3\xA9" "es/carte \xC3\x85.grd", "/donn\xE9" "es/carte \xC5.grd"},
      {&g.titleText, "Variogramm \xC2\xB1 2\xC2\xB0", "Variogramm \xB1 2\xB0"},
      {&g.xAxis.titleText, "Abst\xC3\xA4nde (\xC3\x86)", "Abst\xE4nde (\xC6)"},
  };
  for (const Text& t : texts) *t.field = t.utf8;
  const std::string first = Write(a);
  for (const Text& t : texts) {
    EXPECT_NE(first.find(t.latin1), std::string::npos) << t.utf8;
    EXPECT_EQ(first.find(t.utf8), std::string::npos) << t.utf8;
  }

  AnalysisState b;
  RestoredSheets sheets;
  ASSERT_TRUE(ReadParameterBytes(first, b, sheets));
  InstallRestoredSheets(b, sheets);
  EXPECT_EQ(b.wsDataTitle, a.wsDataTitle);
  EXPECT_EQ(b.wsZName, a.wsZName);
  EXPECT_EQ(b.wsBaseInputFile, a.wsBaseInputFile);
  EXPECT_EQ(b.krgOutputFile, a.krgOutputFile);
  EXPECT_EQ(b.graphVariogramZ[VariogramGraphIndex(1, -1)].titleText, g.titleText);
  EXPECT_EQ(b.graphVariogramZ[VariogramGraphIndex(1, -1)].xAxis.titleText, g.xAxis.titleText);
  const std::string second = Write(b);
  EXPECT_TRUE(first == second) << first.size() << " vs " << second.size();
}

// Without data arrays and covariate the file holds every setting of the data block and of the
// covariate section, and none of their arrays.
TEST_F(ParameterFileTest, ProjectWithoutDataHasTheLengthOfTheLayouts) {
  AnalysisState& s = State();
  s.wsDataTitle = "abc";
  const std::string bytes = Write(s);
  const std::size_t graph = 498 + 2 * 36, style = 212, levels = 90 + 2 * 10, contour = 482, stats = 136;
  const std::size_t fit = 46, model = 802 + 2, text = 4;  // an empty CountedString: its length
  const std::size_t header = 8 + 4 + 2 + 2 + (4 + 3) + 4 + 2 * stats + 6 * 4;
  // Bounds, description, four names and the spare text, 2-D flag, import mode, transform and
  // back-transforms, offsets, filter flag, data ranges and filter bounds.
  const std::size_t dataBlock = 32 + 6 * text + 2 + 4 + 4 + 12 + 16 + 2 + 12 * 8;
  const std::size_t lag = 3 * 8 + 2 * 4 + 2 + 8 + text + 3 * 2;  // without the lag offset
  const std::size_t cloud = 2 * 4 + 8 + 4 * 8 + 3 * 4;  // the pair count is an Int64
  const std::size_t primarySemivariance = lag + 8 + fit + model + 2 * 8 + cloud + Bytes(s.krgSettings) + 102 +
                                          (4 + s.krgOutputFile.size()) + 2 * text;
  const std::size_t map = contour;
  const std::size_t covariate = 2 + 2 + 2 * stats + 4 + text + 4 + 12 + 2 * 8 + 4 * 8 + 4 + 8 * graph + levels +
                                contour;
  const std::size_t covariateSemivariance = lag + fit + model + 2 * 8 + 4 + 2 + 5 * graph + 12 * 8 + lag;
  const std::size_t crossFits = fit + model;
  SimulationSettings sim;
  const std::size_t simBytes = 90 + 2 * 3 + sim.lvmFile.size() + sim.driftFile.size() + sim.covariateFile.size();
  const std::size_t sectionC = 16 + 4 + 2 + 191 * graph + 3 * levels + 2 * contour + 194 * style +
                               4 + 102 + 4 * 38 + simBytes + 4 /* freqPlotTypeZ */ + 10 * 4;
  EXPECT_EQ(bytes.size(), header + dataBlock + primarySemivariance + map + covariate + covariateSemivariance +
                              crossFits + sectionC);
}

// Without data arrays the file has no description of its own: the title carries the whole text
// of the title box, also where the title was read from an older file as its first line only.
TEST_F(ParameterFileTest, ProjectWithoutDataKeepsItsWholeDescription) {
  struct Case {
    const char* name;
    std::string title;
  } cases[] = {{"title as the box", "Walker Lake\nsamples"}, {"title of the first line", "Walker Lake"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisState& a = State();
    a.dataBuilt = false;
    a.wsDataTitle = c.title;
    a.wsDataDescription = "Walker Lake\nsamples";
    AnalysisState b;
    RestoredSheets sheets;
    ASSERT_TRUE(ReadParameterBytes(Write(a), b, sheets));
    EXPECT_EQ(b.wsDataDescription, "Walker Lake\nsamples");
    EXPECT_EQ(b.wsDataTitleFirstLine, "Walker Lake");
  }
}

// A project saved with a rebuild pending (a cell changed after the arrays were built) keeps
// every setting the cell change left in place: each set on a project, a value of Z changed,
// saved and opened at a start of the program.
struct PendingSetting {
  const char* name;
  std::function<void(AnalysisState&)> set;
  std::function<bool(const AnalysisState&, const AnalysisState&)> same;
};

template <class... M>
auto SameMembers(M... members) {
  return [=](const AnalysisState& a, const AnalysisState& b) { return ((a.*members == b.*members) && ...); };
}

bool SameSheet(const std::shared_ptr<Sheet>& a, const std::shared_ptr<Sheet>& b) {
  return a && b ? *a == *b : a == b;
}

const PendingSetting kPendingSettings[] = {
    {"column assignments",
     [](AnalysisState& s) { s.wsZ2Field = 6; },
     SameMembers(&AnalysisState::wsSIDField, &AnalysisState::wsXField, &AnalysisState::wsYField,
                 &AnalysisState::wsZField, &AnalysisState::wsZ2Field, &AnalysisState::wsDriftField)},
    {"title and description", [](AnalysisState&) {},
     SameMembers(&AnalysisState::wsDataTitle, &AnalysisState::wsDataDescription)},
    {"two-dimensional data", [](AnalysisState&) {}, SameMembers(&AnalysisState::data2D)},
    {"import mode", [](AnalysisState& s) { s.importAppendMode = 1; }, SameMembers(&AnalysisState::importAppendMode)},
    {"log transform of Z with its offset and back-transforms",
     [](AnalysisState& s) {
       s.transformTypeZ = kTransformLog;
       s.logOffsetZ = 1;
       s.backTransformZ = {1, 2, 1};
     },
     SameMembers(&AnalysisState::transformTypeZ, &AnalysisState::logOffsetZ, &AnalysisState::backTransformZ)},
    {"square-root transform of Z with its offset",
     [](AnalysisState& s) {
       s.transformTypeZ = kTransformSqrt;
       s.sqrtOffsetZ = 0.5;
     },
     SameMembers(&AnalysisState::transformTypeZ, &AnalysisState::sqrtOffsetZ)},
    {"filter and its bounds",
     [](AnalysisState& s) {
       s.wsFilterOn = true;
       s.wsFilterXMin = 20, s.wsFilterXMax = 250, s.wsFilterYMin = -5, s.wsFilterYMax = 300;
       s.wsFilterZMin = 0, s.wsFilterZMax = 1500;
     },
     SameMembers(&AnalysisState::wsFilterOn, &AnalysisState::wsFilterXMin, &AnalysisState::wsFilterXMax,
                 &AnalysisState::wsFilterYMin, &AnalysisState::wsFilterYMax, &AnalysisState::wsFilterZMin,
                 &AnalysisState::wsFilterZMax)},
    {"data ranges",
     [](AnalysisState& s) {
       s.wsDataXMin = 8, s.wsDataXMax = 251, s.wsDataYMin = 8, s.wsDataYMax = 291;
       s.wsDataZMin = 0, s.wsDataZMax = 1528.1;
     },
     SameMembers(&AnalysisState::wsDataXMin, &AnalysisState::wsDataXMax, &AnalysisState::wsDataYMin,
                 &AnalysisState::wsDataYMax, &AnalysisState::wsDataZMin, &AnalysisState::wsDataZMax)},
    {"lag settings, axis and lag offset of Z",
     [](AnalysisState& s) {
       LagSettings& l = s.semLagSettingsZ;
       l.activeLag = 45, l.minDistance = 2, l.maxDistance = 300, l.uniformIntervals = false;
       l.lagInterval = 12.5, l.intervalFileName = "/data/lags.txt", l.showSampleVariance = true;
       l.showModel = false, l.principalAxis = 30, l.axisTolerance = 15;
       s.semLagOffset = 0.5;
     },
     SameMembers(&AnalysisState::semLagSettingsZ, &AnalysisState::semLagOffset)},
    // Models without results (whose semivariance the change then leaves alone): the isotropic
    // ones; the anisotropic model and the directional fits go with the results.
    {"isotropic model and fit of Z",
     [](AnalysisState& s) { s.semLagSettingsZ.calculated = false; },
     [](const AnalysisState& a, const AnalysisState& b) {
       return a.semModelIsoZ == b.semModelIsoZ && a.semFractalZ[0] == b.semFractalZ[0];
     }},
    {"variance cloud",
     [](AnalysisState& s) {
       s.cloudVariable = 2;
       s.cloudScattergramMode = 1;
     },
     SameMembers(&AnalysisState::cloudVariable, &AnalysisState::cloudScattergramMode, &AnalysisState::cloudLagClass,
                 &AnalysisState::cloudDirection, &AnalysisState::cloudPairs, &AnalysisState::valuesHelpFlag)},
    {"interpolation settings",
     [](AnalysisState& s) {
       InterpolationSettings& k = s.krgSettings;
       k.krigingType = kKrigSimple, k.discretizationX = k.discretizationY = 4, k.outputFormat = kGridSurfer;
       k.minNeighbors = 3, k.usePolygon = true, k.searchShape = 1;
       s.krgCokrigSettings.cokrigingType = 1;
     },
     SameMembers(&AnalysisState::krgSettings, &AnalysisState::krgCokrigSettings)},
    {"output, polygon and posting files",
     [](AnalysisState& s) {
       s.krgPolygonImportFile = "/data/outline.txt";
       s.krgPostingFile = "/data/post.pos";
     },
     SameMembers(&AnalysisState::krgOutputFile, &AnalysisState::krgPolygonImportFile, &AnalysisState::krgPostingFile)},
    {"secondary-data worksheet in use",
     [](AnalysisState&) {},  // the drift of the interpolation settings, with its worksheet
     [](const AnalysisState& a, const AnalysisState& b) {
       return a.krgSettings.driftDefined == b.krgSettings.driftDefined &&
              SameSheet(a.krgSecondaryData[kSecDrift - 1], b.krgSecondaryData[kSecDrift - 1]);
     }},
    {"transformation of Z2",
     [](AnalysisState& s) {
       s.transformTypeZ2 = kTransformSqrt;
       s.sqrtOffsetZ2 = 3, s.logOffsetZ2 = 2;
       s.backTransformZ2 = {2, 1, 2};
     },
     SameMembers(&AnalysisState::transformTypeZ2, &AnalysisState::backTransformZ2, &AnalysisState::logOffsetZ2,
                 &AnalysisState::sqrtOffsetZ2)},
    {"range and filter bounds of Z2",
     [](AnalysisState& s) {
       s.wsDataZ2Min = 0, s.wsDataZ2Max = 5190;
       s.wsFilterZ2Min = 10, s.wsFilterZ2Max = 4000;
     },
     SameMembers(&AnalysisState::wsDataZ2Min, &AnalysisState::wsDataZ2Max, &AnalysisState::wsFilterZ2Min,
                 &AnalysisState::wsFilterZ2Max)},
    {"frequency plot and charts of Z2",
     [](AnalysisState& s) {
       s.graphFreqZ2Original.titleText = "U as read";
       s.graphPosting2dZ2Levels.breakLabels[0] = "low";
       s.graphAnisoMapZ2Contours.bandCount = 9;
     },
     SameMembers(&AnalysisState::freqPlotTypeZ2, &AnalysisState::graphFreqZ2Original,
                 &AnalysisState::graphPosting2dZ2Levels, &AnalysisState::graphAnisoMapZ2Contours)},
    {"lag settings of Z2 and of the cross variable",
     [](AnalysisState& s) {
       s.semLagSettingsZ2.activeLag = 55, s.semLagSettingsZ2.principalAxis = 40;
       s.semLagSettingsX.lagInterval = 7.5, s.semLagSettingsX.axisTolerance = 30;
       s.semRedrawPendingZ2 = true;
     },
     SameMembers(&AnalysisState::semLagSettingsZ2, &AnalysisState::semLagSettingsX, &AnalysisState::semReservedZ2,
                 &AnalysisState::semRedrawPendingZ2)},
    {"isotropic models and fits of Z2 and of the cross variable",
     [](AnalysisState& s) {
       s.semLagSettingsZ2.calculated = s.semLagSettingsX.calculated = false;
       s.semFractalX[0] = FractalFit{2.4, 0.2, 0.8, 3, 1, 2, true};
     },
     [](const AnalysisState& a, const AnalysisState& b) {
       return a.semModelIsoZ2 == b.semModelIsoZ2 && a.semFractalZ2[0] == b.semFractalZ2[0] &&
              a.semModelIsoX == b.semModelIsoX && a.semFractalX[0] == b.semFractalX[0];
     }},
};

TEST_F(ParameterFileTest, ProjectSavedWithARebuildPendingKeepsEverySettingTheChangeLeft) {
  struct HooksBack {
    AnalysisHooks saved = Hooks();
    ~HooksBack() { Hooks() = saved; }
  } hooksBack;
  Hooks().initializeKrigingParameters = [](const std::string& scope) { InitializeKrigingParameters(scope); };
  for (const PendingSetting& c : kPendingSettings) {
    SCOPED_TRACE(c.name);
    ResetAnalysisState();
    AnalysisState& s = State();
    test::MakeRichProject(s, true);
    c.set(s);
    MarkDataChanged();  // a value of Z changed: the arrays wait for Rebuild
    ASSERT_FALSE(s.dataBuilt);
    ASSERT_FALSE(s.covariateBuilt);
    const AnalysisState before = s;
    ASSERT_FALSE(c.same(before, AnalysisState{})) << "the setting is one a new run does not have";

    AnalysisState opened;  // as at a start of the program
    RestoredSheets sheets;
    ASSERT_TRUE(ReadParameterBytes(Write(s), opened, sheets));
    InstallRestoredSheets(opened, sheets);
    EXPECT_TRUE(c.same(before, opened));
    // Still waiting for Rebuild, with no arrays.
    EXPECT_GE(opened.fileVersion, kSettingsWithoutArraysVersion);
    EXPECT_FALSE(opened.dataBuilt);
    EXPECT_FALSE(opened.covariateBuilt);
    EXPECT_TRUE(opened.wsRebuildNeeded);
    EXPECT_TRUE(opened.dataX.empty() && opened.dataZ.empty() && opened.dataSortIndex.empty());
    EXPECT_TRUE(opened.coLocated.values.empty() && opened.dataXZ2.empty());
  }
}

TEST_F(ParameterFileTest, WriteReadWriteIsByteIdentical) {
  for (bool twoD : {true, false}) {
    SCOPED_TRACE(twoD ? "2-D" : "1-D");
    AnalysisState a;
    test::MakeRichProject(a, twoD);
    Sheet data = *test::SmallSheet(5, 1);
    const std::string first = Write(a, &data);
    // The jackknife purpose had no worksheet: it is stored as not in use.
    EXPECT_FALSE(a.krgSettings.jackknifeDefined);

    AnalysisState b;
    RestoredSheets sheets;
    ASSERT_TRUE(ReadParameterBytes(first, b, sheets));
    ASSERT_TRUE(sheets.fixed[kBlockDataWorksheet].has_value());
    InstallRestoredSheets(b, sheets);
    EXPECT_EQ(b.semModelIsoZ, a.semModelIsoZ);
    EXPECT_EQ(b.semModelIsoX, a.semModelIsoX);
    EXPECT_EQ(b.semResultsZ2.isotropic, a.semResultsZ2.isotropic);
    EXPECT_EQ(b.mapGridZ, a.mapGridZ);
    EXPECT_EQ(b.mapGridError, a.mapGridError);
    EXPECT_EQ(b.cloudPairs, a.cloudPairs);
    EXPECT_EQ(b.coLocatedSampleIds, a.coLocatedSampleIds);
    EXPECT_EQ(b.graphVariogramZ2Style, a.graphVariogramZ2Style);
    EXPECT_EQ(b.wsBaseInputFile, a.wsBaseInputFile);
    EXPECT_EQ(b.wsDataTitleFirstLine, "Walker test");
    EXPECT_EQ(*b.krgSecondaryData[kSecDrift - 1], *a.krgSecondaryData[kSecDrift - 1]);
    EXPECT_EQ(*b.semIntervalSheets[0], *a.semIntervalSheets[0]);
    EXPECT_EQ(*b.xvalidListingSheet, *a.xvalidListingSheet);
    EXPECT_EQ(b.fileVersion, a.programVersion);
    if (twoD) {
      EXPECT_EQ(b.semModelAnisoZ, a.semModelAnisoZ);
    }
    const std::string second = Write(b, &*sheets.fixed[kBlockDataWorksheet]);
    EXPECT_TRUE(first == second) << first.size() << " vs " << second.size();
  }
}

// The file does not keep whether the cross variogram runs below zero: a read takes it from the
// cross results it restores, never from the project that was open before. The rule: the
// midpoint of the lowest and highest isotropic values of the active classes with pairs, and
// 0, below 0 (values of classes beyond the active ones, or without pairs, are passed over).
TEST_F(ParameterFileTest, TheSignOfTheCrossVariogramIsThatOfTheResultsRead) {
  struct Case {
    const char* name;
    std::vector<double> values;  // of the four classes, three of them active
    bool calculated;
    bool negative;
    int emptyClass = -1;  // a class without pairs (0-based)
  } cases[] = {
      {"all above zero", {1, 2, 3, -50}, true, false},
      {"all below zero", {-1, -2, -3, 50}, true, true},
      {"more below than above", {1, -3, 0.5, 9}, true, true},     // (-3 + 1) / 2 = -1
      {"more above than below", {-1, 3, -0.5, -9}, true, false},  // (-1 + 3) / 2 = 1
      {"even", {-2, 2, 1, -9}, true, false},                      // (-2 + 2) / 2 = 0
      {"a class without pairs", {-1, 5, -2, 0}, true, true, 1},   // (-2 + 0) / 2 = -1
      {"not calculated", {-1, -2, -3, -4}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisState a;
    test::MakeRichProject(a, true);
    a.semLagSettingsX.calculated = c.calculated;
    a.semResultsX.isotropic.variogram = c.values;
    if (c.emptyClass >= 0) {
      a.semResultsX.isotropic.pairCount[c.emptyClass] = 0;
      a.semResultsX.isotropic.averageDistance[c.emptyClass] = missingMarker;
    }
    // Read over a project of the opposite sign.
    AnalysisState b;
    b.semCrossNegative = !c.negative;
    RestoredSheets sheets;
    ASSERT_TRUE(ReadParameterBytes(Write(a), b, sheets));
    EXPECT_EQ(b.semCrossNegative, c.negative);
  }
}

// Graph records and interpolation records carry number formats: one the formatter cannot
// make sense of (a changed byte) reads as the default format; the others as they stand.
TEST_F(ParameterFileTest, FormatsThatMakeNoSenseReadAsTheDefault) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  GraphDetails& g = a.graphVariogramZ[VariogramGraphIndex(1, -1)];
  g.xAxis.numberFormat = "#0.0\\";
  g.yAxis.numberFormat = "0.000E+00";
  g.zAxis.numberFormat = "\"0.0";
  a.graphMap.errorNumberFormat = std::string(300, '0');
  a.krgSettings.zFormat = "#0.0\\";
  a.krgSettings.xFormat = "##0.";
  AnalysisState b;
  RestoredSheets sheets;
  ASSERT_TRUE(ReadParameterBytes(Write(a), b, sheets));
  const GraphDetails& r = b.graphVariogramZ[VariogramGraphIndex(1, -1)];
  EXPECT_EQ(r.xAxis.numberFormat, "#0.00");
  EXPECT_EQ(r.yAxis.numberFormat, "0.000E+00");
  EXPECT_EQ(r.zAxis.numberFormat, "#0.00");
  EXPECT_EQ(b.graphMap.errorNumberFormat, "#0.00");
  EXPECT_EQ(b.krgSettings.zFormat, "#0.00");
  EXPECT_EQ(b.krgSettings.xFormat, "##0.");
}

// Tick and bar counts beyond what the graph settings editor allows (a damaged file) come back
// within its limits: a drawing of the chart would make that many labels, a histogram that
// many classes.
TEST_F(ParameterFileTest, TickAndBarCountsComeBackWithinTheEditorsLimits) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  a.graphFreqZOriginal.barCount = std::numeric_limits<std::int32_t>::max();
  a.graphFreqZTransformed.barCount = 20;
  GraphDetails& g = a.graphCloud;
  g.xAxis.majorTicks = 2'000'000'000;
  g.xAxis.minorTicks = 1'000'000;
  g.yAxis.majorTicks = 1;  // no labels of its own: kept
  g.yAxis.minorTicks = -7;
  g.zAxis.majorTicks = 12;
  g.zAxis.minorTicks = 3;
  AnalysisState b;
  RestoredSheets sheets;
  ASSERT_TRUE(ReadParameterBytes(Write(a), b, sheets));
  EXPECT_EQ(b.graphCloud.xAxis.majorTicks, 99);
  EXPECT_EQ(b.graphCloud.xAxis.minorTicks, 99);
  EXPECT_EQ(b.graphCloud.yAxis.majorTicks, 1);
  EXPECT_EQ(b.graphCloud.yAxis.minorTicks, 0);
  EXPECT_EQ(b.graphCloud.zAxis.majorTicks, 12);
  EXPECT_EQ(b.graphCloud.zAxis.minorTicks, 3);
  EXPECT_EQ(b.graphFreqZOriginal.barCount, 999);
  EXPECT_EQ(b.graphFreqZTransformed.barCount, 20);
}

TEST_F(ParameterFileTest, ErrorGridIsWrittenWhenTheHeaderAnnouncesOne) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  a.mapGridError.clear();  // an input whose error column was not loaded
  a.mapGridInfo.missingValue = -99;
  const std::string bytes = Write(a);
  AnalysisState b;
  RestoredSheets sheets;
  ASSERT_TRUE(ReadParameterBytes(bytes, b, sheets));
  EXPECT_EQ(b.mapGridError, std::vector<double>(6, -99));
}

TEST_F(ParameterFileTest, EveryTruncationFailsCleanly) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  const std::string bytes = Write(a);
  AnalysisState scratch = a;
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    RestoredSheets sheets;
    ASSERT_FALSE(ReadParameterBytes(std::string_view(bytes).substr(0, len), scratch, sheets)) << len;
  }
}

TEST_F(ParameterFileTest, TruncatedFileLeavesTheOpenProjectUntouched) {
  test::MakeRichProject(State(), true);
  State().parameterFilePath = PathOf("p.par");
  ASSERT_TRUE(WriteParameterFile());
  std::string full;
  {
    std::ifstream in(PathOf("p.par"), std::ios::binary);
    full.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string before = Write(State());
  for (std::size_t len : {std::size_t{0}, std::size_t{9}, full.size() / 3, full.size() / 2, full.size() - 1}) {
    Put("cut.par", full.substr(0, len));
    services.messages.shown.clear();
    EXPECT_FALSE(ReadParameterFile(PathOf("cut.par"))) << len;
    EXPECT_TRUE(services.messages.Saw(kReadErrorMessage, "Zequira File Alert")) << len;
    // The project keeps its own name: a save writes its file, not the damaged one.
    EXPECT_EQ(State().parameterFilePath, PathOf("p.par")) << len;
    EXPECT_TRUE(Write(State()) == before) << len;
  }
}

// Where a field of `a` is written: the first byte at which the file of `a` and the file after
// `change` differ.
std::size_t WrittenAt(const AnalysisState& a, const std::function<void(AnalysisState&)>& change) {
  AnalysisState b = a, c = a;
  change(c);
  const std::string x = Write(b), y = Write(c);
  std::size_t at = 0;
  while (at < x.size() && at < y.size() && x[at] == y[at]) ++at;
  return at;
}

// The bytes of a sheet of five empty columns that claims `rows` rows: a size with nothing
// behind it, which no worksheet of the program is saved as.
std::string EmptySheetClaiming(std::uint32_t rows) {
  std::string bytes = SaveSheet(Sheet(5, 1));
  std::memcpy(bytes.data() + 9, &rows, 4);  // the row count follows magic, version, flags, columns
  return bytes;
}

// The file with a worksheet block of `bytes` in place of the k-th block that holds a sheet:
// in the files of these tests the data worksheet's is the first, the cloud's pair listing the
// second.
std::string WithSheetBlock(const std::string& file, int k, const std::string& bytes) {
  std::size_t at = 0;
  for (int i = 0; i <= k; ++i) at = file.find("ZQWS", at + 1);
  std::int32_t length = 0;
  std::memcpy(&length, file.data() + at - 4, 4);
  const auto newLength = static_cast<std::int32_t>(bytes.size());
  return std::string(file).replace(at - 4, 4 + length, std::string(reinterpret_cast<const char*>(&newLength), 4) + bytes);
}

// A count whose data the file does not hold fails the read before anything is sized, whatever
// its size, and so does a size with nothing behind it beyond what the program writes: a
// damaged or hostile file is refused with the read error, and the open project stays.
TEST_F(ParameterFileTest, CountsBeyondTheFileFailTheRead) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  a.wsDataTitle = "t";
  a.wsBaseInputFile = "";
  a.cloudListingSheet = test::SmallSheet(2, 5);
  const Sheet data = *test::SmallSheet(3, 1);
  const std::string good = Write(a, &data);
  const std::size_t countAt = 8 + 4 + 2 + 2 + (4 + 1) + 4;  // N of statsZOriginal
  // The pair count of the cloud follows its lag class; nx of the map's grid is found by a
  // change of its own.
  const std::size_t pairsAt = WrittenAt(a, [](AnalysisState& s) { s.cloudLagClass = 77; }) + 4;
  const std::size_t nxAt = WrittenAt(a, [](AnalysisState& s) { s.mapGridInfo.nx = 77; });
  auto dbl = [](double v) { return std::string(reinterpret_cast<char*>(&v), 8); };
  auto lng = [](std::int32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); };
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  // The good file with `value` written at `at`.
  auto with = [&](std::size_t at, const std::string& value) { return std::string(good).replace(at, value.size(), value); };
  auto withSheet = [&](int k, const std::string& bytes) { return WithSheetBlock(good, k, bytes); };
  // The file of the project with its map's grid of nx x ny nodes, whose values the writer
  // leaves out when a side has none.
  auto withGrid = [&](std::int32_t nx, std::int32_t ny) {
    AnalysisState g = a;
    g.mapGridInfo.nx = nx;
    g.mapGridInfo.ny = ny;
    return Write(g, &data);
  };
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"N of ten million and one", with(countAt, dbl(10'000'001))},
      {"N beyond the file", with(countAt, dbl(1'000'000))},
      {"N beyond any file", with(countAt, dbl(1e300))},
      {"negative title length", with(8 + 4 + 2 + 2, lng(-1))},
      {"title length of ten million and one", with(8 + 4 + 2 + 2, lng(10'000'001))},
      {"the most pairs a count holds", with(pairsAt, lng(most))},
      {"negative pair count", with(pairsAt, lng(-2))},
      {"the most grid columns a count holds", with(nxAt, lng(most))},
      {"an empty data worksheet of the most rows a sheet has", withSheet(0, EmptySheetClaiming(most))},
      {"an empty data worksheet of 2^27 rows", withSheet(0, EmptySheetClaiming(1u << 27))},
      {"an empty pair listing of the most rows a sheet has", withSheet(1, EmptySheetClaiming(most))},
      {"an empty pair listing of 2^27 rows", withSheet(1, EmptySheetClaiming(1u << 27))},
      {"a map's grid of the most columns and no rows", withGrid(most, 0)},
      {"a map's grid of no columns and the most rows", withGrid(-1, most)},
  };
  ASSERT_EQ(good.substr(pairsAt, 4), lng(2));
  ASSERT_EQ(good.substr(nxAt, 4), lng(3));
  {
    // The blocks replaced are those of the data worksheet and the pair listing.
    AnalysisState b;
    RestoredSheets sheets;
    ASSERT_TRUE(ReadParameterBytes(good, b, sheets));
    ASSERT_TRUE(sheets.fixed[kBlockDataWorksheet] && *sheets.fixed[kBlockDataWorksheet] == data);
    ASSERT_TRUE(sheets.fixed[kBlockCloudListing] && *sheets.fixed[kBlockCloudListing] == *a.cloudListingSheet);
  }
  State().parameterFilePath = PathOf("open.par");
  const std::string open = Write(State());
  for (const Case& c : cases) {
    AnalysisState b;
    RestoredSheets sheets;
    EXPECT_FALSE(ReadParameterBytes(c.file, b, sheets)) << c.what;
    // Through the program's reader: the system's message, and the open project as it was.
    services.messages.shown.clear();
    EXPECT_FALSE(ReadParameterFile(Put("bad.par", c.file))) << c.what;
    EXPECT_TRUE(services.messages.Saw("File error while reading parameter input file.", "Zequira File Alert")) << c.what;
    EXPECT_EQ(State().parameterFilePath, PathOf("open.par")) << c.what;
    EXPECT_TRUE(Write(State()) == open) << c.what;
  }
}

// A project an earlier build wrote, whose worksheets had more rows than a sheet has now: it
// opens with every entry where they lie within the limit, the empty rows beyond it dropped.
// A worksheet with entries below the limit refuses the file in words that name the worksheet
// and the limit, once the rest of the file has been read (a damaged file is still refused with
// the read error), and the open project stays as it was.
TEST_F(ParameterFileTest, WorksheetsOfMoreRowsAnEarlierBuildWroteOpenUnlessEntriesLieBeyond) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  // The sheets before the pair listing's: the data worksheet's alone.
  a.freqListingZ = nullptr;
  a.semIntervalSheets[0] = nullptr;
  a.cloudListingSheet = test::SmallSheet(2, 5);
  const Sheet data = *test::SmallSheet(3, 1);
  const std::string good = Write(a, &data);
  constexpr std::uint32_t kLimit = Sheet::kMaxRows, kRows = kLimit + 1'000'000;
  const std::vector<int> within = test::RowsFromTop(410'000, {kLimit});
  const std::string earlier = test::EarlierBuildBlock(kRows, within);
  const std::string beyond = test::EarlierBuildBlock(kRows, test::RowsFromTop(410'000, {kLimit + 1}));
  Sheet expected(1, kLimit);
  for (int r : within) expected.SetNumber(r, 1, r);
  const std::string limitText = "; worksheets can contain no more than 33,554,432 rows.";

  struct Case {
    const char* what;
    std::string file;
    const char* message;  // null: the file opens
  };
  const std::string dataBeyond = WithSheetBlock(good, 0, beyond);
  // The refusals first: each leaves the open project as it was.
  const Case cases[] = {
      {"the data worksheet with an entry beyond", dataBeyond,
       "Sorry - it is not possible to open this file: its Data Worksheet holds entries below row 33,554,432"},
      {"the pair listing with an entry beyond", WithSheetBlock(good, 1, beyond),
       "Sorry - it is not possible to open this file: its Variance Cloud Pair Listing holds entries below row "
       "33,554,432"},
      {"entries beyond in the data worksheet, the file cut short in the pair listing",
       dataBeyond.substr(0, dataBeyond.find("ZQWS", dataBeyond.find("ZQWS") + 1) + 10), kReadErrorMessage},
      {"entries beyond in the data worksheet, the pair listing damaged",
       WithSheetBlock(WithSheetBlock(good, 1, beyond.substr(0, beyond.size() - 1)), 0, beyond), kReadErrorMessage},
      {"the data worksheet within the limit", WithSheetBlock(good, 0, earlier), nullptr},
      {"the pair listing within the limit", WithSheetBlock(good, 1, earlier), nullptr},
  };
  State().parameterFilePath = PathOf("open.par");
  const std::string open = Write(State());
  for (const Case& c : cases) {
    AnalysisState b;
    RestoredSheets sheets;
    const bool read = ReadParameterBytes(c.file, b, sheets);
    EXPECT_EQ(read, c.message == nullptr) << c.what;
    services.messages.shown.clear();
    EXPECT_EQ(ReadParameterFile(Put("earlier.par", c.file)), c.message == nullptr) << c.what;
    if (!c.message) {
      EXPECT_TRUE(services.messages.shown.empty()) << c.what;
      const int block = std::string(c.what).find("data worksheet") != std::string::npos ? kBlockDataWorksheet
                                                                                          : kBlockCloudListing;
      ASSERT_TRUE(sheets.fixed[block]) << c.what;
      EXPECT_TRUE(*sheets.fixed[block] == expected) << c.what;
      continue;
    }
    const std::string message = c.message == kReadErrorMessage ? std::string(kReadErrorMessage) : c.message + limitText;
    EXPECT_TRUE(services.messages.Saw(message, "Zequira File Alert")) << c.what;
    EXPECT_EQ(State().parameterFilePath, PathOf("open.par")) << c.what;
    EXPECT_TRUE(Write(State()) == open) << c.what;
  }
}

// No count whose data the file holds has a limit of its own: one above ten million comes back
// whole. Here a text of ten million and one characters and a pair listing of
// 2,097,153 rows (the most a worksheet block held before); a cloud of 11 million pairs is in
// bench/project_file_bench.cpp.
TEST_F(ParameterFileTest, CountsAboveTenMillionComeBackWhenTheFileHoldsThem) {
  AnalysisState a;
  test::MakeRichProject(a, true);
  a.wsDataDescription.assign(10'000'001, 'd');
  constexpr int kRows = (1 << 21) + 1;
  a.cloudListingSheet = std::make_shared<Sheet>(1, kRows);
  for (int r = 1; r <= kRows; ++r) a.cloudListingSheet->SetNumber(r, 1, r);
  AnalysisState b;
  RestoredSheets sheets;
  ASSERT_TRUE(ReadParameterBytes(Write(a), b, sheets));
  InstallRestoredSheets(b, sheets);
  EXPECT_TRUE(b.wsDataDescription == a.wsDataDescription);
  ASSERT_NE(b.cloudListingSheet, nullptr);
  EXPECT_TRUE(*b.cloudListingSheet == *a.cloudListingSheet);
  // A length its Long cannot hold is refused by the writer: the save fails, no file is made
  // that reads back as another length.
  EXPECT_THROW(ParameterWriter::LongLength(std::size_t{1} << 31), ParameterWriteError);
}

TEST_F(ParameterFileTest, VersionsOutsideThisProgramAreRefusedInTheSystemsWords) {
  AnalysisState a;
  const std::string good = Write(a);
  auto withVersion = [&](double v) {
    std::string b = good;
    std::memcpy(b.data(), &v, 8);
    return b;
  };
  // Not named ".par": a version below 3.02 in a ".par" file is a DOS-era file to convert.
  const std::string path = PathOf("v.prj");
  struct Case {
    double version;
    std::string message;
  };
  const Case cases[] = {
      {10.5, "Sorry; file " + path + " does not appear to be a Zequira file."},
      {0.5, "Sorry; file " + path + " does not appear to be a Zequira file."},
      {std::nan(""), "Sorry; file " + path + " does not appear to be a Zequira file."},
      {-std::numeric_limits<double>::infinity(), "does not appear to be a Zequira file."},
      // Below zero: no layout of ours, whatever its size.
      {-9.011, "Sorry; file " + path + " does not appear to be a Zequira file."},
      {-5, "Sorry; file " + path + " does not appear to be a Zequira file."},
      {9.014,
       "Sorry; you are attempting to read a file that was saved by a later version of Zequira "
       "(9.01). To read this file you will need to install a more recent version of Zequira; see "
       "Check for Updates in the main menu under the Help command."},
      {10, "saved by a later version of Zequira (10"},
  };
  for (const Case& c : cases) {
    Put("v.prj", withVersion(c.version));
    services.messages.shown.clear();
    EXPECT_FALSE(ReadParameterFile(path)) << c.version;
    EXPECT_EQ(State().parameterFilePath, "") << c.version;
    ASSERT_EQ(services.messages.shown.size(), 1u) << c.version;
    EXPECT_NE(services.messages.shown[0].text.find(c.message), std::string::npos)
        << services.messages.shown[0].text;
    EXPECT_EQ(services.messages.shown[0].title, "Zequira File Alert");
  }
  // A small negative number in a ".par" file is what a DOS-era file's first bytes can give:
  // it still goes to the conversion; any other number below zero is refused.
  EXPECT_EQ(ClassifyParameterVersion(-2, 9.011, "v.par"), ParameterFileKind::Legacy);
  EXPECT_EQ(ClassifyParameterVersion(-2, 9.011, "v.prj"), ParameterFileKind::Foreign);
  EXPECT_EQ(ClassifyParameterVersion(-7, 9.011, "v.par"), ParameterFileKind::Foreign);
  RestoredSheets sheets;
  AnalysisState b;
  EXPECT_FALSE(ReadParameterBytes(withVersion(-State().programVersion), b, sheets));
  // Exactly this program's version is read.
  Put("v.prj", withVersion(State().programVersion));
  EXPECT_TRUE(ReadParameterFile(path));
  EXPECT_EQ(State().parameterFilePath, path);
}

TEST_F(ParameterFileTest, LargeWorksheetBlocksAreCopiedWithProgressInPiecesThatCanBeStopped) {
  struct Case {
    std::size_t size;
    int stopAfter;  // pieces copied before Cancel (-1: never)
    bool shown, copied;
    int checks;  // the pieces copied, each followed by a look at Esc and Cancel
  };
  const std::size_t limit = kLargeWorksheetBlock, piece = kBlockCopyPiece;
  const Case cases[] = {
      {limit, 0, false, true, 0},               // exactly the limit: at once, no window
      {limit + 1, -1, true, true, 32},          // 31 whole pieces and one of 8,001 bytes
      {limit + 1, 0, true, false, 1},           // stopped after the first piece
      {31 * piece + piece, 30, true, false, 31},  // whole pieces only; stopped before the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    services.progress = test::ScriptedProgress{};
    services.progress.cancelAfter = c.stopAfter;
    std::string block(c.size, 'b');
    block.back() = 'e';
    std::string out = "head";
    State().cancelFlag = false;
    EXPECT_EQ(CopyWorksheetBlock(out, block), c.copied);
    EXPECT_EQ(services.progress.begins, c.shown ? 1 : 0);
    EXPECT_EQ(services.progress.ends, c.shown ? 1 : 0);
    if (c.shown) {
      EXPECT_EQ(services.progress.labels, std::vector<std::string>{"Saving file...."});
    }
    EXPECT_EQ(services.progress.cancelChecks, c.checks);
    EXPECT_EQ(State().cancelFlag, !c.copied);
    if (c.copied) EXPECT_TRUE(out == "head" + block);
    else EXPECT_EQ(out.size(), 4 + std::min(c.size, piece * c.checks));
  }
}

TEST_F(ParameterFileTest, SaveAsksBeforeReplacingAFileUnderANameTheUserNeverGave) {
  test::MakeRichProject(State(), true);
  const std::string other = Put("other.par", "someone else's project");
  State().parameterFilePath = other;
  State().confirmReplaceOnSave = true;
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(WriteParameterFile());
  EXPECT_TRUE(services.messages.Saw("Overwrite existing file?", "Zequira File Alert"));
  EXPECT_EQ(State().parameterFilePath, other);  // refused by the name check: nothing changes
  {
    std::ifstream in(other, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "someone else's project");
  }
  services.messages.Answer(MsgAnswer::Yes);
  EXPECT_TRUE(WriteParameterFile());
  EXPECT_FALSE(State().confirmReplaceOnSave);
  services.messages.shown.clear();
  EXPECT_TRUE(WriteParameterFile());
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ParameterFileTest, SaveAndOpenReplaceTheProjectAndTellTheWindows) {
  std::vector<std::string> captions, recent;
  int refreshed = 0;
  auto& h = ProjectFileHook();
  h.setMainCaption = [&](const std::string& c) { captions.push_back(c); };
  h.updateRecentFiles = [&](const std::string& p) { recent.push_back(p); };
  h.refreshWindowsAfterRead = [&] { ++refreshed; };
  Sheet data = *test::SmallSheet(3, 7);
  Sheet restored;
  h.dataWorksheetSheet = [&] { return &data; };
  h.restoreDataWorksheet = [&](Sheet&& sheet) { restored = std::move(sheet); };

  test::MakeRichProject(State(), true);
  State().parametersChanged = true;
  State().parameterFilePath = PathOf("site.par");
  ASSERT_TRUE(WriteParameterFile());
  EXPECT_FALSE(State().parametersChanged);
  EXPECT_EQ(captions.back(), "Zequira (site.par)");
  EXPECT_EQ(recent.back(), PathOf("site.par"));
  // Saving again over the file replaces it and leaves no temporary file behind.
  ASSERT_TRUE(WriteParameterFile());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  const VariogramModel model = State().semModelIsoZ;
  ResetAnalysisState();
  State().parametersChanged = true;
  ASSERT_TRUE(ReadParameterFile(PathOf("site.par")));
  EXPECT_EQ(State().semModelIsoZ, model);
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_EQ(restored, data);
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(State().parametersChanged);
  EXPECT_FALSE(State().readingParameterFile);
  EXPECT_TRUE(State().preferences.semOffset);  // from the stored lag offset 0.5
  EXPECT_EQ(recent.back(), PathOf("site.par"));
}

TEST(ProjectFileNames, DemoProjectsKeepTheirFilesInTheUserFolder) {
  AnalysisState s;
  s.userFolder = "/home/u/ZQWin/";
  s.wsBaseInputFile = "C:\\Zequira\\demo.txt";
  s.krgOutputFile = "/old/place/demo.krg";
  s.mapLevelFile = "levels.lvl";
  s.semLagSettingsZ2.intervalFileName = "/old/z2.stp";  // not one of the eleven
  s.parameterFilePath = "/any/where/Demo2D -- Cokriging Analysis.par";
  MoveDemoFileNames(s);
  EXPECT_EQ(s.wsBaseInputFile, "/home/u/ZQWin/demo.txt");
  EXPECT_EQ(s.krgOutputFile, "/home/u/ZQWin/demo.krg");
  EXPECT_EQ(s.mapLevelFile, "/home/u/ZQWin/levels.lvl");
  EXPECT_EQ(s.semLagSettingsZ2.intervalFileName, "/old/z2.stp");
  EXPECT_TRUE(s.mapInputFile.empty());
  AnalysisState other = s;
  other.parameterFilePath = "/any/where/site.par";
  other.krgOutputFile = "/x/y.krg";
  MoveDemoFileNames(other);
  EXPECT_EQ(other.krgOutputFile, "/x/y.krg");
}

TEST_F(ParameterFileTest, FailedSaveKeepsWhatWasThereAndSaysSo) {
  std::vector<std::string> captions;
  ProjectFileHook().setMainCaption = [&](const std::string& c) { captions.push_back(c); };
  // A worksheet that cannot be saved fails the save part-way.
  ProjectFileHook().dataWorksheetSheet = []() -> const Sheet* { throw std::runtime_error("sheet"); };
  Put("site.par", "the old project");
  test::MakeRichProject(State(), true);
  State().parametersChanged = true;
  State().parameterFilePath = PathOf("site.par");
  EXPECT_FALSE(WriteParameterFile());
  EXPECT_TRUE(services.messages.Saw("File error while writing parameter file; file not saved.",
                                    "Zequira File Alert"));
  EXPECT_TRUE(State().parameterFilePath.empty());
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_EQ(captions.back(), "Zequira");
  std::ifstream in(PathOf("site.par"), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "the old project");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ParameterFileTest, RefusedNameChangesNothing) {
  State().parameterFilePath = PathOf("missing/site.par");
  EXPECT_FALSE(WriteParameterFile());
  EXPECT_EQ(State().parameterFilePath, PathOf("missing/site.par"));
  EXPECT_TRUE(services.messages.Saw("not found"));
}

}  // namespace
}  // namespace zq
