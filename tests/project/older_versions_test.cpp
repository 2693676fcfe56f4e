// Project files of older versions: their layouts read with the conversions of each version,
// the upgrade of their settings, and damaged older files refused without touching the project.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/configuration.h"
#include "older_file_writer.h"
#include "project_file_test.h"
#include "project/older_layouts.h"
#include "project/parameter_file.h"
#include "project/project_file.h"
#include "project/project_upgrade.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::OlderFixture;
using test::OlderFile;

constexpr Rgb kRunningFace = MakeRgb(240, 240, 240);
constexpr Rgb kBackground = MakeRgb(255, 255, 255);

// Reads an older fixture as the program does: into a state, then the upgrade.
struct Read {
  AnalysisState s;
  RestoredSheets sheets;
  std::vector<std::string> notes;
  bool ok = false;
  explicit Read(const OlderFixture& f) {
    s.buttonFaceColor = kRunningFace;
    s.preferences.graphBackgroundColor = kBackground;
    ok = ReadParameterBytes(OlderFile(f), s, sheets, &notes);
    if (ok) UpgradeOldParameterSettings(s);
  }
  int Count(const std::string& text) const { return static_cast<int>(std::count(notes.begin(), notes.end(), text)); }
};

TEST(OlderProjectFiles, EachVersionReadsWithItsConversions) {
  for (double v : {3.05, 5.01, 6.0, 7.0, 8.5}) {
    SCOPED_TRACE(v);
    OlderFixture f;
    f.version = v;
    f.covariate = v >= 5;
    Read r(f);
    ASSERT_TRUE(r.ok);
    const AnalysisState& s = r.s;
    EXPECT_DOUBLE_EQ(s.fileVersion, v);

    // Data and the sort index (rebuilt for files of 3.1109 and before).
    EXPECT_EQ(s.dataZ, std::vector<double>({3, 1, 4, 2}));
    EXPECT_EQ(s.dataSortIndex, std::vector<long>({1, 3, 0, 2}));
    EXPECT_EQ(s.wsZName, "Gold");
    EXPECT_EQ(s.wsZField, 4);
    EXPECT_EQ(s.statsZOriginal.range, v < 5 ? 3 : 99);
    EXPECT_EQ(s.backTransformZ[2], v < 5 ? 1 : 2);  // absent before 5: the reset value
    EXPECT_EQ(s.wsFilterOn, v > 3.05);
    EXPECT_EQ(s.dataDrift, v >= 7 ? std::vector<double>({0, 2, 4, 6}) : std::vector<double>{});

    // Models of Z: the older layout converted before 7.
    const VariogramModel& iso = s.semModelIsoZ;
    ASSERT_EQ(iso.modelType, 5);
    if (v < 7) {
      EXPECT_NEAR(iso.effectiveRange[4], 173.205, 5e-4);
      EXPECT_DOUBLE_EQ(iso.sill[4], 5);
      EXPECT_EQ(iso.bestFit.bestModelType, 5);
      EXPECT_NEAR(iso.bestFit.effectiveRange, 173.205, 5e-4);
      const VariogramModel& aniso = s.semModelAnisoZ;
      EXPECT_DOUBLE_EQ(aniso.effectiveRange[3], 300);
      EXPECT_DOUBLE_EQ(aniso.effectiveMinorRange[3], 150);
      EXPECT_DOUBLE_EQ(aniso.bestFit.effectiveMinorRange, 150);
      // The older result tables, column by column.
      EXPECT_EQ(s.semResultsZ.isotropic.averageDistance, std::vector<double>({5, 15, 25}));
      EXPECT_EQ(s.semResultsZ.isotropic.pairCount, std::vector<std::int64_t>({3, 2, 1}));
      EXPECT_EQ(s.semResultsZ.directional[2].averageDistance, std::vector<double>({8, 18, 28}));
      EXPECT_EQ(s.semResultsZ.isotropic.logVariogram, std::vector<double>({0.3, 0.3, 0.3}));
      EXPECT_EQ(s.semResultsZ.isotropic.madogram, std::vector<double>(3, v > 3.1108 ? 9 : 0));
      EXPECT_EQ(s.semFractalZ[4].fractalDimension, 2.2);
    }
    // Once per read, whichever isotropic model had the linear-to-sill type.
    EXPECT_EQ(r.Count(kLinearToSillWarningCovariate), v >= 5 && v < 7 ? 1 : 0);
    if (v >= 5) {
      EXPECT_EQ(s.semModelIsoZ2.fitted, v >= 7);
    }

    // Before 5: no covariate, the cross variable's settings from those of Z.
    EXPECT_EQ(s.covariateBuilt, v >= 5);
    EXPECT_EQ(s.cloudVariable, v < 5 ? 1 : 2);
    if (v < 5) {
      EXPECT_EQ(s.semLagSettingsX.maxDistance, 35);
      EXPECT_EQ(s.krgRunType, kRunKriging);
    } else if (v < 9) {
      // The older cokriging switch with run type 0: cokriging.
      EXPECT_EQ(s.krgRunType, kRunCokriging);
      EXPECT_EQ(s.krgCokrigSettings.crossModel, 1);
    }
    if (v >= 5 && v < 7) {
      // The Z2 results: the log10 arrays computed, -999 where the semivariance is 0.
      const LagClassSeries& z2 = s.semResultsZ2.isotropic;
      EXPECT_NEAR(z2.logAverageDistance[0], std::log10(5.0), 1e-9);
      EXPECT_NEAR(z2.logVariogram[1], std::log10(2.0), 1e-9);
      EXPECT_EQ(z2.logAverageDistance[2], -999);
      EXPECT_EQ(z2.logVariogram[2], -999);
      EXPECT_FALSE(s.semModelAnisoZ2.fitted);  // linear to sill, cleared silently
    }

    // The older interpolation record.
    const InterpolationSettings& k = s.krgSettings;
    EXPECT_EQ(k.discretizationX, 5);
    EXPECT_EQ(k.discretizationY, 5);
    EXPECT_EQ(k.runMode, kModeSpecifiedPoints);
    EXPECT_FALSE(k.regularGrid);
    EXPECT_EQ(k.anisotropicModel, 0);
    EXPECT_EQ(k.outputFormat, kGridNative);
    EXPECT_EQ(k.yInterval, 2.5);
    EXPECT_EQ(k.searchRadius, 35);  // limited to the largest separation
    EXPECT_EQ(k.boundZ, v >= 7);
    EXPECT_EQ(k.zEstMin, v < 7 ? 1 : 104);
    EXPECT_EQ(k.skMean, 2.5);
    EXPECT_EQ(k.cutoffs[0], 3);
    EXPECT_EQ(k.setTitle, "Old kriging");
    EXPECT_EQ(k.errorFormat, "#0.00");
    EXPECT_EQ(s.krgCokrigSettings.discretizationX, 5);

    // The map: grid header, method, grid and error grid.
    EXPECT_EQ(s.mapGridInfo.discretizationX, 2);
    EXPECT_EQ(s.mapGridInfo.runMode, kModeGrid);
    EXPECT_EQ(s.mapMethod, v < 7 ? kRunDistanceWeighting : 2);
    EXPECT_EQ(s.mapGridZ.size(), 6u);
    EXPECT_EQ(s.mapGridError.size(), v < 7 ? 6u : 0u);
    if (v >= 7) {
      EXPECT_EQ(s.mapSimSettings.lvmFile, "/data/lvm.dat");
      EXPECT_EQ(s.simSettings.covariateXColumn, s.preferences.wsDefaultSecXField);
    }

    // Graph records: the map's fonts, the frequency records, the chart styles.
    if (v < 3.11) {
      EXPECT_EQ(s.graphMap.xAxis.titleFontName, "Times");
    }
    EXPECT_EQ(s.graphMap.xAxis.titleFontSize, v < 3.11 ? 11 : v < 7 ? 9 : 30);
    EXPECT_FALSE(s.graphFreqZTransformed.initialized);
    EXPECT_TRUE(s.graphFreqZOriginal.initialized);
    EXPECT_EQ(s.graphAnisoMapZContours.initialised, v >= 5.01);
    if (v >= 5.3) {
      EXPECT_EQ(s.graphAnisoMapZ.titleText, "last record");
      EXPECT_EQ(s.graphAnisoMapZ.xAxis.titleFontSize, v < 7 ? 9 : 24);
      EXPECT_EQ(s.graphVariogramZStyle[VariogramGraphIndex(3, 90)].modelLineWidth, 3);
      EXPECT_TRUE(s.graphVariogramZStyle[VariogramGraphIndex(10, 0)].initialized);
    }
    if (v >= 7) {
      EXPECT_EQ(s.graphVariogramZStyle[VariogramGraphIndex(9, 135)].modelLineWidth, 9);
    }

    // The upgrade: calculated flags, the fractal footnote and the chart styles before 7.
    EXPECT_EQ(s.semLagSettingsZ.calculated, v >= 7);
    EXPECT_EQ(s.graphVariogramZ[VariogramGraphIndex(11, 45)].footnoteText, v < 7 ? "model" : "note");
    EXPECT_EQ(s.graphVariogramZ[VariogramGraphIndex(10, 45)].footnoteText, "note");
    // The values fonts up to 7 copy the X-axis titles font.
    EXPECT_EQ(s.graphVariogramZ[VariogramGraphIndex(1, 0)].yAxis.valueFontName, v <= 7 ? "Times" : "Courier");
    EXPECT_EQ(s.graphVariogramZ[VariogramGraphIndex(1, 0)].yAxis.valueFontSize, v <= 7 ? 11 : 0);

    // The worksheets of the old component are named and left; the grid points are not in use.
    ASSERT_FALSE(r.notes.empty());
    const std::string& sheets = r.notes.back();
    EXPECT_NE(sheets.find("Data Worksheet, Interpolation Grid Points"), std::string::npos) << sheets;
    EXPECT_EQ(sheets.find("Cross Validation Values") != std::string::npos, v >= 4 && v < 5.3) << sheets;
    EXPECT_FALSE(s.krgSettings.gridPointsDefined);
  }
}

// Files of the current layout written before the settings were kept without arrays: one saved
// with a rebuild pending has no data block and no covariate section. It reads as it always did:
// the title stands for the description, the settings of those sections keep the values the
// project had, and no secondary worksheet of the interpolation settings is looked for.
TEST(OlderProjectFiles, ARebuildPendingOfTheCurrentLayoutReadsAsBefore) {
  for (double v : {9.0, 9.011}) {
    SCOPED_TRACE(v);
    OlderFixture f;
    f.version = v;
    f.dataBuilt = false;
    f.covariate = false;
    f.dataWorksheetBlock = false;  // blocks of the current component
    f.mapLoaded = false;
    AnalysisState s;
    s.transformTypeZ = kTransformSqrt;
    s.wsFilterOn = true;
    s.semLagSettingsZ.activeLag = 12;
    s.krgSettings.driftDefined = true;
    s.wsZ2Name = "kept";
    RestoredSheets sheets;
    ASSERT_TRUE(ReadParameterBytes(OlderFile(f), s, sheets));
    EXPECT_FALSE(s.dataBuilt);
    EXPECT_TRUE(s.wsRebuildNeeded);
    EXPECT_EQ(s.wsDataDescription, "Old site");
    EXPECT_EQ(s.transformTypeZ, kTransformSqrt);
    EXPECT_TRUE(s.wsFilterOn);
    EXPECT_EQ(s.semLagSettingsZ.activeLag, 12);
    EXPECT_EQ(s.wsZ2Name, "kept");
    EXPECT_FALSE(s.covariateBuilt);
    EXPECT_FALSE(sheets.secondary[kSecDrift - 1].has_value());
    EXPECT_EQ(s.graphAnisoMapZ.titleText, "last record");  // read in step to the end
  }
}

TEST(OlderProjectFiles, ContourBlockOfTheEarliestFiles) {
  for (double v : {3.05, 3.1105}) {
    SCOPED_TRACE(v);
    OlderFixture f;
    f.version = v;
    f.covariate = false;
    Read r(f);
    ASSERT_TRUE(r.ok);
    const ContourDetails& c = r.s.mapContourDetails;
    EXPECT_TRUE(c.initialised);
    EXPECT_EQ(c.projection, kMap3D);
    EXPECT_EQ(c.bandCount, 15);
    EXPECT_EQ(c.palette, 3);
    EXPECT_EQ(c.wireframeWeave, 2);
    EXPECT_TRUE(c.surfaceWireframe);
    EXPECT_TRUE(c.showZ && c.showError && c.showPosting && c.postingOnly);
    EXPECT_FALSE(c.showLegend);
    if (v < 3.11) {
      // Sixteen bands, the colours stored from the top down; the top level from the header.
      EXPECT_EQ(c.bandColors[16], 1000);
      EXPECT_EQ(c.bandColors[1], 1015);
      EXPECT_EQ(c.zLevels[15], 15);
      EXPECT_EQ(c.zLevels[16], 44);
      EXPECT_EQ(c.errorLevels[16], 0.9);
      EXPECT_EQ(c.reservedFlag, -1);
    } else {
      EXPECT_EQ(c.bandColors[16], 1016);
      EXPECT_EQ(c.zLevels[16], 16);
    }
    // Before 3.1107: the grid statistics and the height / width proportion from elsewhere.
    EXPECT_EQ(c.dataZMin, 11);
    EXPECT_EQ(c.dataErrorMax, 0.9);
    EXPECT_EQ(c.heightWidthRatio, 0.75);
    const AnalysisState& s = r.s;
    EXPECT_FALSE(s.graphCumFreqZOriginal.initialized);
    EXPECT_EQ(s.wsDriftField, 0);
  }
}

TEST(OlderProjectFiles, LinearToSillWarningIsShownOncePerRead) {
  struct Case {
    int z, z2, x;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {2, 2, 2, kLinearToSillWarningZ},
      {5, 2, 2, kLinearToSillWarningCovariate},
      {5, 1, 2, kLinearToSillWarningCovariate},
      {5, 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.z) + std::to_string(c.z2) + std::to_string(c.x));
    OlderFixture f;
    f.isoZType = c.z;
    f.isoZ2Type = c.z2;
    f.isoXType = c.x;
    Read r(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Count(kLinearToSillWarningZ) + r.Count(kLinearToSillWarningCovariate), c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_EQ(r.Count(c.warning), 1);
    }
    EXPECT_EQ(r.s.semModelIsoZ.fitted, c.z != 2);
    EXPECT_EQ(r.s.semModelIsoX.fitted, c.x != 2);
  }
}

// Files written before the pair counts became 64-bit hold them as Longs: the counts of every
// class set read as they were, and everything after them in step to the file's end.
TEST(OlderProjectFiles, PairCountsOfEarlierFilesReadAsLongs) {
  for (double v : {7.0, 9.0, 9.012}) {
    SCOPED_TRACE(v);
    OlderFixture f;
    f.version = v;
    f.dataWorksheetBlock = v < 9;  // from 9 the blocks of the current component
    f.mapLoaded = v < 9;
    Read r(f);
    ASSERT_TRUE(r.ok);
    const std::vector<std::int64_t> pairs{3, 2, 1};
    for (const SemivarianceResults* res : {&r.s.semResultsZ, &r.s.semResultsZ2, &r.s.semResultsX})
      for (int s = 0; s < 5; ++s) EXPECT_EQ(res->Series(s).pairCount, pairs) << s;
    EXPECT_EQ(r.s.cloudPairs.pairCount, 0);
    EXPECT_EQ(r.s.cloudDirection, -1);
    EXPECT_EQ(r.s.graphAnisoMapZ.titleText, "last record");
  }
}

TEST(OlderProjectFiles, OneDimensionalFileHasOnlyIsotropicResults) {
  OlderFixture f;
  f.data2D = false;
  Read r(f);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.s.data2D);
  EXPECT_EQ(r.s.semResultsZ.isotropic.averageDistance, std::vector<double>({5, 15, 25}));
  EXPECT_EQ(r.s.semResultsZ.directional[0].averageDistance, std::vector<double>(3, 0));
  EXPECT_EQ(r.s.semModelAnisoZ, VariogramModel{});
  EXPECT_NEAR(r.s.semModelIsoZ.effectiveRange[4], 173.205, 5e-4);
}

TEST(OlderProjectFiles, ModelTypeBeyondTheTenFailsTheRead) {
  OlderFixture f;
  f.isoZ2Type = 11;
  AnalysisState s;
  RestoredSheets sheets;
  EXPECT_FALSE(ReadParameterBytes(OlderFile(f), s, sheets));
}

TEST(OlderProjectFiles, ButtonFaceColoursByVersion) {
  // The saved colour: light grey before 5.0108, the legend interior of the isotropic
  // variogram chart of Z up to 7, the stored one after; colours equal to it become the
  // running colour, and before 9 the running colour becomes the graph background.
  const Rgb grey = MakeRgb(192, 192, 192), legend = MakeRgb(212, 208, 200), stored = MakeRgb(200, 200, 200);
  struct Case {
    double version;
    Rgb saved;
    Rgb background;  // what a colour equal to the saved one ends as
  };
  const Case cases[] = {{5.01, grey, kBackground},     {5.0108, legend, kBackground}, {7, legend, kBackground},
                        {8, stored, kBackground},      {9, stored, kRunningFace},     {9.011, kRunningFace, kRunningFace}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    AnalysisState s;
    s.fileVersion = c.version;
    s.buttonFaceColor = kRunningFace;
    s.preferences.graphBackgroundColor = kBackground;
    s.storedButtonFaceColor = c.version >= 9.011 ? kRunningFace : stored;
    GraphDetails& iso = s.graphVariogramZ[0];
    iso.legendInteriorColor = legend;
    iso.plotExteriorColor = c.saved;
    iso.plotInteriorColor = MakeRgb(1, 2, 3);
    s.graphMap.plotInteriorColor = c.saved;
    s.graphMap.legendInteriorColor = kRunningFace;
    UpgradeOldParameterSettings(s);
    EXPECT_EQ(iso.plotExteriorColor, c.background);
    EXPECT_EQ(s.graphMap.plotInteriorColor, c.background);
    EXPECT_EQ(iso.plotInteriorColor, MakeRgb(1, 2, 3));
    EXPECT_EQ(s.graphMap.legendInteriorColor, c.version < 9 ? kBackground : kRunningFace);
    EXPECT_EQ(s.storedButtonFaceColor, c.saved == kRunningFace ? kRunningFace : c.saved);
  }
}

class OlderProjectFileTest : public test::ProjectFileTest {};

TEST_F(OlderProjectFileTest, OpeningAnOlderFileTellsWhatCouldNotBeKept) {
  std::vector<std::string> recent;
  ProjectFileHook().updateRecentFiles = [&](const std::string& p) { recent.push_back(p); };
  OlderFixture f;
  f.isoZType = 2;
  ASSERT_TRUE(ReadParameterFile(Put("old.par", OlderFile(f))));
  EXPECT_TRUE(services.messages.Saw(kLinearToSillWarningZ, "Zequira File Alert"));
  EXPECT_TRUE(services.messages.Saw("Data Worksheet", "Zequira File Alert"));
  EXPECT_EQ(services.messages.shown.size(), 2u);
  EXPECT_FALSE(State().semLagSettingsZ.calculated);
  EXPECT_EQ(State().wsZName, "Gold");
  EXPECT_EQ(recent.size(), 1u);
}

TEST_F(OlderProjectFileTest, FilesBefore307TakeThePreferencesOfTheSettingsStore) {
  services.settings.Set(kSettingsApp, "General", "MissingValue", "-5");
  for (double v : {3.05, 3.07}) {
    SCOPED_TRACE(v);
    State().preferences.MissingValue = -99;
    OlderFixture f;
    f.version = v;
    f.covariate = false;
    ASSERT_TRUE(ReadParameterFile(Put("early.par", OlderFile(f))));
    EXPECT_EQ(State().preferences.MissingValue, v < 3.07 ? -5 : -99);
  }
}

TEST_F(OlderProjectFileTest, DamagedOlderFileLeavesTheProjectAsItWas) {
  State().wsDataTitle = "running project";
  State().dataZ = {7, 8};
  for (double v : {3.05, 6.0, 7.0}) {
    OlderFixture f;
    f.version = v;
    f.covariate = v >= 5;
    const std::string bytes = OlderFile(f);
    // Every cut fails the read.
    for (std::size_t len = 8; len < bytes.size(); len += 61) {
      AnalysisState scratch;
      RestoredSheets sheets;
      ASSERT_FALSE(ReadParameterBytes(std::string_view(bytes).substr(0, len), scratch, sheets)) << v << " " << len;
    }
    // Through the program: the message, and the running project untouched.
    for (std::size_t len : {bytes.size() / 3, bytes.size() - 1}) {
      services.messages.shown.clear();
      EXPECT_FALSE(ReadParameterFile(Put("cut.par", bytes.substr(0, len))));
      EXPECT_TRUE(services.messages.Saw(kReadErrorMessage, "Zequira File Alert"));
      EXPECT_EQ(services.messages.shown.size(), 1u);  // no warning of the part read
      EXPECT_EQ(State().wsDataTitle, "running project");
      EXPECT_EQ(State().dataZ, std::vector<double>({7, 8}));
    }
  }
}

}  // namespace
}  // namespace zq
