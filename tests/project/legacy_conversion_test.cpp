// The conversion of DOS-era files, without windows: which files go to it, the backup name,
// the texts, and what the conversion file's items become in the worksheet and the settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <unistd.h>

#include "converter/conversion_file.h"
#include "legacy_fixture.h"
#include "core/analysis_state.h"
#include "core/sheet.h"
#include "project/legacy_conversion.h"
#include "semivariance/model_fitting.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;
using zqread::LegacyConversionFile;

TEST(LegacyConversion, BackupNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"survey.par", "survey.old"},       {"survey", "survey.old"},
      {"survey.data", "survey.data.old"}, {"/d/a.b/SURVEY.PAR", "/d/a.b/SURVEY.old"},
      {"x.p", "x.p.old"},                 {"x.par.old", "x.par.old.old"},
      {"/d/a.old", "/d/a.old.old"}};
  for (const auto& [path, backup] : cases) EXPECT_EQ(LegacyBackupName(path), backup) << path;
}

TEST(LegacyConversion, TextsAreTrimmedAndReadInTheDosCodePage) {
  EXPECT_EQ(LegacyText("  Walker  "), "Walker");
  EXPECT_EQ(LegacyText(std::string("Az 45\xF8 caf\x82", 12) + std::string(20, ' ')), "Az 45\u00B0 caf\u00E9");
  EXPECT_EQ(LegacyText(std::string("ab\0\0", 4)), "ab");
  EXPECT_EQ(LegacyText(std::string(64, ' ')), "");
}

TEST(LegacyConversion, OnlyOldVersionsNamedParGoToTheConversion) {
  ResetAnalysisState();
  const fs::path dir = fs::temp_directory_path() / ("zq_legacy_kind_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&](const std::string& name, double version) {
    const std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&version), sizeof version);
    out << "rest of the file";
    return path;
  };
  EXPECT_TRUE(IsLegacyProjectFile(write("OLD.PAR", 3.01)));
  EXPECT_TRUE(IsLegacyProjectFile(write("tiny.par", 1e-300)));
  EXPECT_TRUE(IsLegacyProjectFile(write("neg.par", -2.5)));
  EXPECT_FALSE(IsLegacyProjectFile(write("old.dat", 3.01)));
  EXPECT_FALSE(IsLegacyProjectFile(write("new.par", 9.011)));
  EXPECT_FALSE(IsLegacyProjectFile(write("edge.par", 3.02)));
  EXPECT_FALSE(IsLegacyProjectFile((dir / "missing.par").string()));
  {
    std::ofstream((dir / "short.par").string(), std::ios::binary) << "abc";
  }
  EXPECT_FALSE(IsLegacyProjectFile((dir / "short.par").string()));
  fs::remove_all(dir);
}

LegacyConversionFile Samples(std::vector<std::array<double, 3>> xyz) {
  LegacyConversionFile c;
  c.version = 21;
  c.missingValue = -999.5;
  c.title1 = zqread::Padded("Survey of 1988", 64);
  c.title2 = zqread::Padded("north field", 64);
  c.title3 = std::string(64, ' ');
  c.filterXMax = 100;
  c.filterXMin = zqread::LegacyMissingValue();
  c.filterYMax = c.filterYMin = -999.5;
  c.oneDimensional = false;
  c.logTransform = 1;
  c.logOffset = 2.5;
  c.logBackTransform = 2;
  c.sampleCount = static_cast<std::int32_t>(xyz.size());
  for (const auto& p : xyz) {
    c.sampleX.push_back(p[0]);
    c.sampleY.push_back(p[1]);
    c.sampleZ.push_back(p[2]);
  }
  c.baseInputFile = zqread::Padded("C:\\SURVEY\\FIELD.DAT", 255);
  c.xName = zqread::Padded("Easting", 64);
  c.yName = zqread::Padded("Northing", 64);
  c.zName = zqread::Padded("Lead", 64);
  c.dataTitle = zqread::Padded("Survey of 1988", 64);
  return c;
}

class ConvertedWorksheet : public ServicesTest {};

TEST_F(ConvertedWorksheet, SamplesNamesAndSettingsOfTheFile) {
  auto& s = State();
  s.wsSIDField = 1, s.wsXField = 2, s.wsYField = 3, s.wsZField = 4;
  const LegacyConversionFile c = Samples({{1.125, 2, 3.0000000001}, {4, -999.5, 6}, {7, 8, -999.5}});
  Sheet sheet(64, 300);
  std::string description;
  FillConvertedWorksheet(c, s, sheet, description);
  EXPECT_EQ(sheet.RowCount(), 4);
  const int names = Sheet::kFirstHeaderRow + 2;
  EXPECT_EQ(sheet.Text(names, 1), "Location");
  EXPECT_EQ(sheet.Text(names, 2), "Easting");
  EXPECT_EQ(sheet.Text(names, 3), "Northing");
  EXPECT_EQ(sheet.Text(names, 4), "Lead");
  for (int m = 1; m <= 3; ++m) EXPECT_EQ(sheet.Value(m, 1), m);
  EXPECT_EQ(sheet.Text(2, 1), "2");
  // Full precision kept; the missing value leaves the cell empty.
  EXPECT_EQ(sheet.Value(1, 4), 3.0000000001);
  EXPECT_EQ(sheet.Value(1, 2), 1.125);
  EXPECT_TRUE(sheet.IsEmpty(2, 3));
  EXPECT_TRUE(sheet.IsEmpty(3, 4));
  EXPECT_EQ(sheet.Value(3, 3), 8);
  EXPECT_EQ(description, "Survey of 1988\nnorth field");
  EXPECT_EQ(s.preferences.MissingValue, -999.5);
  EXPECT_EQ(s.fileVersion, 21);
  EXPECT_EQ(s.wsFilterXMax, 100);
  EXPECT_EQ(s.wsFilterXMin, missingMarker);  // the old missing constant: no bound
  EXPECT_EQ(s.wsFilterYMax, missingMarker);
  EXPECT_TRUE(s.data2D);
  EXPECT_EQ(s.transformTypeZ, kTransformLog);  // any code but -1 is the log transform
  EXPECT_EQ(s.logOffsetZ, 2.5);
  EXPECT_EQ(s.backTransformZ[0], 2);
  EXPECT_EQ(s.wsBaseInputFile, "C:\\SURVEY\\FIELD.DAT");
  EXPECT_EQ(s.wsDataTitle, "Survey of 1988");
}

// Layout 1.2a kept its samples as floats and its missing value as a double: a sample marked
// missing holds the missing value rounded to a float, and converts to an empty cell. The file
// goes through the real converter; the samples beside it keep their float values.
TEST_F(ConvertedWorksheet, SingleFloatSamplesOfLayout12aEqualToTheMissingValueAreEmpty) {
  const fs::path dir = fs::temp_directory_path() / ("zq_legacy_12a_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto& s = State();
  s.wsSIDField = 1, s.wsXField = 2, s.wsYField = 3, s.wsZField = 4;
  for (const double missing : {-999.99, -999.0, zqread::LegacyMissingValue(), 0.1}) {
    SCOPED_TRACE(missing);
    const float asStored = static_cast<float>(missing);
    fixture::Options12a o;
    o.n = 3;
    o.missingValue = missing;
    o.z = {12.5f, asStored, -999.5f};
    const fs::path in = dir / "old.par", out = dir / "old.zqc";
    {
      const fixture::Bytes bytes = fixture::Build12a(o).File();
      std::ofstream f(in, std::ios::binary);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_EQ(std::system(("'" ZQREAD_EXE "' '" + in.string() + "' '" + out.string() + "'").c_str()), 0);
    std::ifstream f(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    LegacyConversionFile c;
    std::string why, description;
    ASSERT_TRUE(zqread::DecodeConversionFile(bytes, c, why)) << why;
    ASSERT_EQ(c.version, zqread::kLayout12aVersion);
    ASSERT_EQ(c.sampleZ.size(), 3u);
    EXPECT_EQ(c.sampleZ[1], static_cast<double>(asStored));  // the converter passes the float on
    Sheet sheet(64, 10);
    FillConvertedWorksheet(c, s, sheet, description);
    EXPECT_EQ(s.preferences.MissingValue, missing);
    EXPECT_EQ(sheet.Value(1, 4), 12.5);
    EXPECT_TRUE(sheet.IsEmpty(2, 4));
    EXPECT_EQ(sheet.Value(3, 4), -999.5);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(sheet.Value(m, 1), m);
  }
  fs::remove_all(dir);
}

// Layouts that stored their samples as doubles compare them as they are: a sample that only
// rounds to the missing value as a float is data.
TEST(LegacyMissingSamples, OnlyLayout12aComparesWithTheFloatRounding) {
  LegacyConversionFile c;
  c.missingValue = -999.99;
  const double rounded = static_cast<double>(static_cast<float>(-999.99));
  const struct {
    std::int32_t version;
    double value;
    bool missing;
  } cases[] = {{zqread::kLayout12aVersion, -999.99, true}, {zqread::kLayout12aVersion, rounded, true},
               {zqread::kLayout12aVersion, -999.98, false}, {21, -999.99, true},
               {21, rounded, false}, {230, rounded, false}};
  for (const auto& k : cases) {
    c.version = k.version;
    EXPECT_EQ(zqread::IsMissingSample(c, k.value), k.missing) << k.version << " " << k.value;
  }
  // A missing value no float can hold has no float rounding to compare with.
  c.version = zqread::kLayout12aVersion;
  c.missingValue = 1e300;
  EXPECT_FALSE(zqread::IsMissingSample(c, std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(zqread::IsMissingSample(c, 1e300));
}

TEST_F(ConvertedWorksheet, WithoutIdOrYColumnsTheirValuesAreDropped) {
  auto& s = State();
  s.wsSIDField = 0, s.wsXField = 1, s.wsYField = 0, s.wsZField = 2;
  LegacyConversionFile c = Samples({{1, 2, 3}, {4, 5, 6}});
  c.logTransform = -1;
  Sheet sheet(64, 10);
  std::string description;
  FillConvertedWorksheet(c, s, sheet, description);
  const int names = Sheet::kFirstHeaderRow + 2;
  EXPECT_EQ(sheet.Text(names, 1), "Easting");
  EXPECT_EQ(sheet.Text(names, 2), "Lead");
  EXPECT_TRUE(sheet.IsEmpty(names, 3));
  EXPECT_EQ(sheet.LastDataColumn(), 2);
  EXPECT_EQ(sheet.Value(2, 1), 4);
  EXPECT_EQ(sheet.Value(2, 2), 6);
  EXPECT_EQ(s.transformTypeZ, kTransformNone);
}

TEST_F(ConvertedWorksheet, AnalysisSettingsOnlyWhenTheFileSaysTheyHold) {
  auto& s = State();
  LegacyConversionFile c = Samples({});
  c.activeLag = 40;
  c.lagInterval = 5;
  c.lagOffset = 0.5;
  c.interpolationFlag1 = 3;
  c.interpolationFlag2 = true;  // block kriging
  c.interpolationGridInterval = 2.5;
  c.mapType = 0;
  c.mapValues = {1, 2, 3, 4, 5, 6};
  c.mapFlag2 = true;
  c.interpolationOutputFile = zqread::Padded("OUT.KRG", 255);
  const AnalysisState before = s;
  ApplyConvertedSettings(c, s);
  EXPECT_EQ(s.semLagSettingsZ, before.semLagSettingsZ);
  EXPECT_EQ(s.krgOutputFile, before.krgOutputFile);

  c.settingsValid = true;
  ApplyConvertedSettings(c, s);
  EXPECT_EQ(s.semLagSettingsZ.activeLag, 40);
  EXPECT_EQ(s.semLagSettingsZ.lagInterval, 5);
  EXPECT_TRUE(s.semLagSettingsZ.uniformIntervals);
  EXPECT_TRUE(s.preferences.semOffset);
  EXPECT_TRUE(s.krgSettings.regularGrid);
  EXPECT_EQ(s.krgSettings.pointKriging, 0);
  EXPECT_EQ(s.krgSettings.xInterval, 2.5);
  EXPECT_EQ(s.krgSettings.yInterval, 2.5);
  EXPECT_EQ(s.krgSettings.minNeighbors, 1);
  EXPECT_EQ(s.krgOutputFile, "OUT.KRG");
  EXPECT_FALSE(s.mapGridInfo.twoD);
  // A map type of 0 puts the levels into those of Z and keeps the new project's map type.
  EXPECT_EQ(s.mapContourDetails.zLevels[1], 1);
  EXPECT_EQ(s.mapContourDetails.zLevels[6], 6);
  EXPECT_EQ(s.mapType(), before.mapType());

  c.mapType = kMap2D;
  c.mapValues = {7, 8, 9, 10, 11, 12};
  ApplyConvertedSettings(c, s);
  EXPECT_EQ(s.mapType(), kMap2D);
  EXPECT_EQ(s.mapContourDetails.errorLevels[1], 7);
  EXPECT_EQ(s.mapContourDetails.zLevels[1], 1);
}

TEST_F(ConvertedWorksheet, ModelsComeBackWithTheirGoodnessOfFit) {
  auto& s = State();
  LegacyConversionFile c;
  c.settingsValid = true;
  c.isoModelType = 3;
  for (int k = 0; k < 5; ++k) {
    c.isoNugget[k] = 1 + k;
    c.isoSill[k] = 5 + k;
    c.isoRange[k] = 30;
  }
  c.isoSill[1] = 0.5;  // below its nugget: a negative partial sill, kept
  // Three lag classes whose semivariances the spherical model meets exactly except the last.
  auto& iso = s.semResultsZ.isotropic;
  iso.Resize(3);
  const double h[] = {10, 20, 40};
  for (int k = 0; k < 3; ++k) {
    iso.pairCount[k] = 10;
    iso.averageDistance[k] = h[k];
  }
  // Spherical, nugget 3, partial sill 4, range 30.
  iso.variogram = {3 + 4 * (1.5 / 3 - 0.5 / 27), 3 + 4 * (1.5 * 2 / 3 - 0.5 * 8 / 27), 8};
  s.semLagSettingsZ.nActiveClasses = 3;
  RestoreConvertedModels(c, s);
  const auto& m = s.semModelIsoZ;
  EXPECT_TRUE(m.fitted);
  EXPECT_EQ(m.modelType, 3);
  EXPECT_TRUE(s.semLagSettingsZ.showModel);
  EXPECT_EQ(m.partialSill[1], -1.5);
  EXPECT_EQ(m.partialSill[2], 4);
  // Residual only in the third class: 8 - 7 = 1.
  EXPECT_NEAR(m.rss[2], 1.0, 1e-12);
  EXPECT_NE(m.r2[0], missingMarker);
  EXPECT_NEAR(m.bestFit.rss, 1.0, 1e-12);
  // No anisotropic model in the file: left as it was.
  EXPECT_FALSE(s.semModelAnisoZ.fitted);

  // Without semivariance results the models are still restored, their fit unknown.
  ResetAnalysisState();
  c.anisoModelType = 5;
  c.anisoRangeMinor = {10, 10, 10, 10, 10};
  c.anisoRangeMajor = {20, 20, 20, 20, 20};
  RestoreConvertedModels(c, State());
  EXPECT_TRUE(State().semModelIsoZ.fitted);
  EXPECT_EQ(State().semModelIsoZ.r2[2], missingMarker);
  EXPECT_EQ(State().semModelAnisoZ.modelType, 5);
  EXPECT_EQ(State().semModelAnisoZ.minorRange[4], 10);
  EXPECT_EQ(State().semModelAnisoZ.rss[4], missingMarker);
}

}  // namespace
}  // namespace zq::test
