// Modal dialogs go through the one runner, so tests answer them: the colour and font
// dialogs give what the answer chose, a cancelled one gives nothing.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "platform/dialog_runner_qt.h"
#include "support/dialog_answers_qt.h"

namespace zq {
namespace {

TEST(DialogRunnerTest, CommonDialogsAreAnsweredInOrder) {
  test::DialogAnswers answers;
  QFont courier("Courier", 13);
  answers.ThenColor(QColor(10, 20, 30)).ThenCancel().ThenFont(courier);
  EXPECT_EQ(ChooseColor(nullptr, Qt::white, "Line colour"), QColor(10, 20, 30));
  EXPECT_FALSE(ChooseColor(nullptr, Qt::white, "Line colour").has_value());
  const auto font = ChooseFont(nullptr, QFont(), "Title font");
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->pointSize(), 13);
  EXPECT_EQ(answers.shown(), (std::vector<QString>{"dlgColor", "dlgColor", "dlgFont"}));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST(DialogRunnerTest, ADialogIsDrivenThroughItsOwnButtons) {
  test::DialogAnswers answers;
  QDialog dialog;
  dialog.setObjectName("frmSomething");
  auto* ok = new QPushButton("OK", &dialog);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  answers.ThenDrive([](QDialog& d) { d.findChild<QPushButton*>()->click(); });
  EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
  EXPECT_EQ(answers.shown(), std::vector<QString>{"frmSomething"});
}

}  // namespace
}  // namespace zq
