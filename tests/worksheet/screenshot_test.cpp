// A picture of the data worksheet holding the sample data, kept under the build folder
// (artifacts/data_worksheet_<platform>.png) for people to look at.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>

#include "data_worksheet_fixture.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

TEST_F(DataWorksheetTest, ScreenshotOfTheSampleData) {
  LoadWalker();
  State().wsRebuildNeeded = true;
  w->SetRebuildLook(true);
  w->resize(900, 600);
  w->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QImage image = w->grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), w->width());
  const QString dir = QString(ZQ_BINARY_DIR) + "/artifacts";
  QDir().mkpath(dir);
  const QString path = dir + "/data_worksheet_" + QApplication::platformName() + ".png";
  ASSERT_TRUE(image.save(path));
  // The window is not blank: the sheet area holds dark text pixels.
  int dark = 0;
  for (int y = image.height() / 2; y < image.height() - 20; y += 3)
    for (int x = 20; x < image.width() - 20; x += 3)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 50);
}

}  // namespace
}  // namespace zq
