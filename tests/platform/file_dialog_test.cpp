// The program's file dialog: it opens on the file type the request names and reports the
// type the user chose in its list, also for filters whose patterns end in "; " (those of
// Export Graph).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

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
    d.show();
    QApplication::processEvents();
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
    save->click();
  });
  QtFileDialogService dialogs;
  const auto chosen = dialogs.SaveFile(req);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->fileName, (dir.path() + "/meuseMap").toStdString());
  EXPECT_EQ(chosen->filterIndex, 4);
  EXPECT_EQ(answers.remaining(), 0);
}

}  // namespace
}  // namespace zq
