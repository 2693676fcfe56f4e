// File > Open in the platform's own file dialog, as the user meets it: the name box offers
// "*.par", and a project name typed over it and Enter open that project.
#include <QFileDialog>
#include <QLineEdit>

#include "app_fixture.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

TEST_F(AppTest, OpenOffersTheProjectPatternAndOpensTheNameTypedOverIt) {
  const std::string project = (dir_ / "walker.par").string();
  std::filesystem::copy_file(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", project);
  QtFileDialogService platform;
  ProgramService<FileDialogService> shown(platform, services.dialogs);
  top->show();
  InFront(top.get());

  QString offered;
  DialogAnswers answers;
  answers.ThenDrive([&offered](QDialog& d) {
    auto* dialog = qobject_cast<QFileDialog*>(&d);
    ASSERT_NE(dialog, nullptr) << d.objectName().toStdString();
    InFront(&d);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    offered = name->text();
    Type(name, "walker.par", false);
    PressKey(Qt::Key_Return);
  });
  PressKey(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(answers.remaining(), 0) << "no file dialog opened";
  EXPECT_EQ(offered.toStdString(), "*.par");
  EXPECT_EQ(State().parameterFilePath, project);
  ASSERT_NE(ws(), nullptr);
  EXPECT_EQ(ws()->ssData->sheet().LastDataRow(), 470) << "the project's samples are not in the worksheet";
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
}

}  // namespace
}  // namespace zq::test
