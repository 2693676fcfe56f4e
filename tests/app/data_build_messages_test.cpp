// The data build's questions in the running program. The caution about a covariate sparser
// than the primary variable offers Help beside OK and Cancel; Help answers as every Help
// button of the program does while no help is installed, and the caution is asked again.
#include <QMessageBox>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "import_window_ok_qt.h"
#include "platform/qt_services.h"
#include "shell/frmProgress.h"
#include "support/typing_qt.h"
#include "platform/Worksheet.h"
#include <QRadioButton>
#include "worksheet/frmDataWSAssign.h"
#include "worksheet/frmDuplicateQuery.h"

namespace zq::test {
namespace {

constexpr const char* kSparserCovariate = "Caution: There are fewer covariate (Z2) values than there are primary";
constexpr const char* kNoHelp = "Sorry, the help is not installed with this copy of Zequira.";

TEST_F(AppTest, HelpOfTheSparseCovariateCautionSaysSoAndAsksAgain) {
  State().wsZ2Field = 4;  // the import's column assignments: Z2 in column 4
  // Ten samples with Z, eight of them with Z2 as well.
  std::string text = "X\tY\tZ\tZ2\n";
  for (int i = 0; i < 10; ++i)
    text += std::to_string(i % 4) + "\t" + std::to_string(i / 4 * 3) + "\t" + std::to_string(5 + i * i % 7) + "\t" +
            (i < 8 ? std::to_string(20 + 3 * i % 5) : "") + "\n";
  // Help; then the help message, OK; then the caution again, OK.
  for (MsgAnswer a : {MsgAnswer::Help, MsgAnswer::OK, MsgAnswer::OK}) services.messages.Answer(a);
  Import(Write("sparse_covariate.txt", text));

  std::vector<std::string> seen;
  for (const ShownMessage& m : services.messages.shown) {
    if (m.text.rfind(kSparserCovariate, 0) == 0) {
      EXPECT_EQ(m.buttons, MsgButtons::OKCancelHelp);
      seen.push_back("caution");
    } else {
      seen.push_back(m.text);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"caution", kNoHelp, "caution"}));
  EXPECT_TRUE(services.messages.answers.empty());
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_TRUE(State().covariateBuilt);
}

// The build's alert and its duplicate question, which stand in front of the build's progress
// window, close on Esc as every message and dialog does (Enter, their buttons and the close box
// always did); Esc elsewhere stops the build.
TEST_F(AppTest, EscClosesTheBuildsAlertAndQuestionInFrontOfTheProgressWindow) {
  frmProgress progress(top.get());
  ProgramService<ProgressService> programProgress(progress, services.progress);
  QtMessageService boxes;
  ProgramService<MessageService> programMessages(boxes, services.messages);
  top->show();
  // Esc pressed where the keyboard is in the message or dialog, which is shown in front and
  // modal, as the program shows it.
  const auto EscCloses = [&progress](std::function<bool(QDialog&)> expected) {
    return [&progress, expected = std::move(expected)](QDialog& d) {
      EXPECT_TRUE(expected(d)) << "unexpected dialog " << d.windowTitle().toStdString();
      EXPECT_TRUE(progress.isVisible()) << "the progress window is not behind the dialog";
      d.setWindowModality(Qt::ApplicationModal);
      InFront(&d);
      PressKey(Qt::Key_Escape);
      EXPECT_FALSE(d.isVisible()) << d.windowTitle().toStdString() << " stays up after Esc";
      if (d.isVisible()) d.reject();
      return d.result();
    };
  };

  // Records at one point: the duplicate question, Esc (its Cancel): nothing is built.
  {
    services.dialogs.Choose(Write("dupes.txt", "X\tY\tV\n0\t0\t5\n1\t1\t1\n3\t0\t4\n1\t1\t3\n5\t5\t8\n6\t2\t7\n"), 3);
    DialogAnswers answers;
    answers
        .ThenDrive(PressImportOk)
        .Then(EscCloses([](QDialog& d) { return qobject_cast<frmDuplicateQuery*>(&d) != nullptr; }));
    top->ExecuteToolCommand("ID_Worksheet");
    ClickThroughWindow(ws()->cmdSelectFile);
    EXPECT_EQ(answers.remaining(), 0) << ::testing::PrintToString(answers.shown());
    EXPECT_FALSE(State().dataBuilt);
  }

  // The sample project, Z2 reassigned to an empty column (the build follows): its alert, Esc.
  {
    DialogAnswers answers;  // the project the import changed is not saved
    answers.ThenDrive([](QDialog& d) {
      auto* box = qobject_cast<QMessageBox*>(&d);
      ASSERT_TRUE(box && box->button(QMessageBox::No)) << d.windowTitle().toStdString();
      box->button(QMessageBox::No)->click();
    });
    OpenSampleProject();
  }
  ASSERT_TRUE(State().dataBuilt);
  ASSERT_TRUE(State().preferences.wsDefaultRebuildOnReassign);
  {
    DialogAnswers answers;
    answers
        .ThenDrive([](QDialog& d) {
          auto* a = qobject_cast<frmDataWSAssign*>(&d);
          ASSERT_NE(a, nullptr) << d.objectName().toStdString();
          InFront(&d);
          QRadioButton* z2 = a->optColumnAssign[static_cast<int>(DataRole::Z2)];
          ClickThroughWindow(z2, QPoint(6, z2->height() / 2));  // on its round button
          ASSERT_TRUE(z2->isChecked());
          ClickThroughWindow(a->cmdExit);
        })
        .Then(EscCloses([](QDialog& d) {
          auto* box = qobject_cast<QMessageBox*>(&d);
          return box && box->text().startsWith(" Warning: Cannot build data arrays");
        }));
    ws()->ssData->SetActiveCell(1, 6);
    top->ExecuteToolCommand("ID_AssignColumn");
    EXPECT_EQ(answers.remaining(), 0) << ::testing::PrintToString(answers.shown());
    EXPECT_FALSE(State().dataBuilt);
  }
}

}  // namespace
}  // namespace zq::test
