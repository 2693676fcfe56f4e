// Writes the seeds of the project file fuzz target: an empty project, the test fixture's
// project in two and one dimension, and the fixture without a covariate.
#include <fstream>
#include <string>

#include "project/parameter_file.h"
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
  return 0;
}
