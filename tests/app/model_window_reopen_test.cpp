// The model window after a project is saved and opened in a new run of the program: it shows
// the model with the digits it showed before, and opening it changes neither the model nor
// the project's saved state.
#include <QLineEdit>
#include <QPushButton>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "models/frmModel.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct Shown {
  std::string nugget, sill, range;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Shown& s) {
  return o << "nugget " << s.nugget << ", sill " << s.sill << ", range " << s.range;
}

class ModelReopenTest : public AppTest {
 protected:
  // The isotropic model window of Z opened by its button in the autocorrelation window, its
  // boxes read, and closed with OK.
  Shown OpenModelWindow() {
    top->ExecuteToolCommand("ID_VariogramZ");
    Pump();
    frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
    EXPECT_NE(w, nullptr);
    if (!w) return {};
    Shown shown;
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      auto* m = qobject_cast<frmModel*>(&d);
      ASSERT_NE(m, nullptr);
      shown = {m->txtNugget->text().toStdString(), m->txtSill->text().toStdString(),
               m->txtRangeMajor->text().toStdString()};
      m->cmdExit->click();
    });
    w->cmdIsoModel->click();
    Pump();
    EXPECT_EQ(answers.remaining(), 0);
    return shown;
  }
};

TEST_F(ModelReopenTest, TheModelWindowShowsTheSameDigitsAfterTheProjectIsReopened) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  const Shown before = OpenModelWindow();
  ASSERT_FALSE(before.nugget.empty());
  const std::string project = (dir_ / "walker.par").string();
  services.dialogs.Choose(project);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_TRUE(std::filesystem::exists(project));
  ASSERT_FALSE(State().parametersChanged);
  const VariogramModel saved = State().semModelIsoZ;

  ASSERT_NO_FATAL_FAILURE(RestartWith(project));
  ASSERT_EQ(State().parameterFilePath, project);
  ASSERT_EQ(State().semModelIsoZ, saved);
  ASSERT_FALSE(State().parametersChanged);
  EXPECT_EQ(OpenModelWindow(), before);
  // Opening the window and leaving it with OK changed nothing: no question about unsaved work.
  EXPECT_EQ(State().semModelIsoZ, saved);
  EXPECT_FALSE(State().parametersChanged);
  services.messages.shown.clear();
  top->ExecuteToolCommand("ID_New");
  EXPECT_FALSE(services.messages.Saw("Save parameter file?"));
}

}  // namespace
}  // namespace zq::test
