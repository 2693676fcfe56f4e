// Writes the seeds of the project file fuzz target: an empty project, the test fixture's
// project in two and one dimension, the fixture without a covariate, and files in the
// layouts of older versions.
#include <fstream>
#include <string>

#include "project/parameter_file.h"
#include "older_file_writer.h"
#include "project_fixture.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  auto put = [&](const std::string& name, zq::AnalysisState& s) {
    const zq::Sheet data = *zq::test::SmallSheet(4, 3);
    std::ofstream(dir + "/" + name, std::ios::binary) << zq::WriteParameterBytes(s, zq::StateWorksheetSheets(s, &data));
  };
  zq::AnalysisState empty;
  put("empty.par", empty);
  for (bool twoD : {true, false}) {
    zq::AnalysisState s;
    zq::test::MakeRichProject(s, twoD);
    put(twoD ? "rich2d.par" : "rich1d.par", s);
    s.covariateBuilt = false;
    put(twoD ? "nocovariate2d.par" : "nocovariate1d.par", s);
  }
  for (double v : {3.05, 3.1105, 5.01, 6.0, 7.0, 8.5}) {
    zq::test::OlderFixture f;
    f.version = v;
    f.covariate = v >= 5;
    f.data2D = v != 6.0;
    std::ofstream(dir + "/older" + std::to_string(v) + ".par", std::ios::binary) << zq::test::OlderFile(f);
  }
  return 0;
}
