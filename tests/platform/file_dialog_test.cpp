// The program's file dialog: it opens on the file type the request names and reports the
// type the user chose in its list, also for filters whose patterns end in "; " (those of
// Export Graph); a name ending in a dot gets the default extension in the dot's place.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>

#include "platform/qt_services.h"
#include "support/dialog_answers_qt.h"
#include "support/scripted_services.h"
#include "support/typing_qt.h"

namespace zq {
namespace {

constexpr const char* kGraphicsFilter =
    "Enhanced metafiles (*.emf)|*.emf; |Bitmap files (*.bmp)|*.bmp; |JPEG files (*.jpg)|*.jpg; |"
    "PNG files (*.png)|*.png; |Standard metafiles (*.wmf)|*.wmf; |";

TEST(FileDialogTest, OpensOnTheRequestedTypeAndReportsTheChosenOne) {
  test::TestServices services;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileDialogRequest req;
  req.title = "Save graphics file";
  req.filter = kGraphicsFilter;
  req.filterIndex = 3;  // JPEG
  req.initialDir = dir.path().toStdString();
  req.fileName = (dir.path() + "/siteQuantilePosting").toStdString();
  req.overwritePrompt = true;

  test::DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* dialog = qobject_cast<QFileDialog*>(&d);
    ASSERT_NE(dialog, nullptr);
    test::InFront(&d);
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(types, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(types->count(), 5);
    EXPECT_EQ(types->currentText().toStdString(), "JPEG files (*.jpg)");
    EXPECT_EQ(types->itemText(3).toStdString(), "PNG files (*.png)");
    EXPECT_EQ(name->text().toStdString(), "siteQuantilePosting");
    // The user picks PNG in the list and types a name without an extension.
    types->setCurrentIndex(3);
    emit types->activated(3);
    test::Type(name, "meuseMap", false);
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(box, nullptr);
    QPushButton* save = box->button(QDialogButtonBox::Save);
    ASSERT_NE(save, nullptr);
    test::ClickOn(save);
  });
  QtFileDialogService dialogs;
  const auto chosen = dialogs.SaveFile(req);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->fileName, (dir.path() + "/meuseMap").toStdString());
  EXPECT_EQ(chosen->filterIndex, 4);
  EXPECT_EQ(answers.remaining(), 0);
}

// Saves with a default extension (level files, projects): the dialog completes a name
// without any dot itself; one ending in a dot gets the extension in place of the dot, and
// replaces an existing file of that name only after the question.
TEST(FileDialogTest, ANameEndingInADotTakesTheDefaultExtension) {
  test::TestServices services;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileDialogRequest req;
  req.filter = "Zequira interval files (*.lvl) |*.lvl;|All files (*.*) |*.*";
  req.initialDir = dir.path().toStdString();
  req.defaultExt = "lvl";
  req.overwritePrompt = true;
  const auto typeAndSave = [](const QString& typed) {
    return [typed](QDialog& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&d);
      ASSERT_NE(dialog, nullptr);
      test::InFront(&d);
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      test::Type(name, typed, false);
      test::ClickOn(dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save));
    };
  };
  QtFileDialogService dialogs;
  const std::string levels = (dir.path() + "/levels.lvl").toStdString();
  for (const char* typed : {"levels", "levels."}) {
    SCOPED_TRACE(typed);
    test::DialogAnswers answers;
    answers.ThenDrive(typeAndSave(typed));
    const auto chosen = dialogs.SaveFile(req);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->fileName, levels);
  }
  EXPECT_TRUE(services.messages.shown.empty());

  // levels.lvl exists now; the dialog asked about "levels.", which does not.
  std::ofstream(levels) << "2\n";
  services.messages.Answer(MsgAnswer::No);
  {
    test::DialogAnswers answers;
    answers.ThenDrive(typeAndSave("levels."));
    EXPECT_FALSE(dialogs.SaveFile(req).has_value()) << "No is a cancel";
  }
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "Overwrite existing file?");
  services.messages.Answer(MsgAnswer::Yes);
  test::DialogAnswers answers;
  answers.ThenDrive(typeAndSave("levels."));
  const auto chosen = dialogs.SaveFile(req);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->fileName, levels);
}

}  // namespace
}  // namespace zq
