// Pictures of windows for people to look at: every test program saves them under
// <build>/artefacts/<test folder>/ (artefacts/worksheet/import_window_offscreen.png).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#if !defined(ZQ_BINARY_DIR) || !defined(ZQ_TEST_FOLDER)
#error "screenshot_qt.h needs ZQ_BINARY_DIR and ZQ_TEST_FOLDER (set by zq_tests)"
#endif

namespace zq::test {

// The folder of this test program's pictures, made when missing.
inline QString ArtefactsDir() {
  const QString dir = QStringLiteral(ZQ_BINARY_DIR "/artefacts/" ZQ_TEST_FOLDER);
  QDir().mkpath(dir);
  return dir;
}

// Saves an image as <name>.png in the artefacts folder; returns the path, or an empty text
// (and a test failure) when it could not be written.
inline QString SaveArtefactImage(const QImage& image, const QString& name) {
  const QString path = ArtefactsDir() + "/" + name + ".png";
  if (image.isNull() || !image.save(path)) {
    ADD_FAILURE() << "could not save " << path.toStdString();
    return {};
  }
  return path;
}

// Shows the widget when it is hidden, lets it paint, and saves it as
// <name>_<platform>.png (offscreen, xcb) in the artefacts folder. Returns the path.
inline QString SaveScreenshot(QWidget* widget, const QString& name) {
  if (!widget->isVisible()) widget->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return SaveArtefactImage(widget->grab().toImage(), name + "_" + QApplication::platformName());
}

}  // namespace zq::test
