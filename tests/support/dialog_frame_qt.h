// The frame the program asks of the window system for its dialogs: a title and a close box,
// no minimise, maximise or "What's This" button (the buttons asked for one by one, so that the
// window system adds none of its own), and a size the user cannot change. About asks for its
// title alone. The platform's file dialog keeps the frame the platform gives it, and its size
// is the user's.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <string>

namespace zq::test {

inline std::string DialogName(const QDialog& d) {
  return (d.objectName().isEmpty() ? d.windowTitle() : d.objectName()).toStdString();
}

enum class TitleBar { CloseBox, TitleOnly };

// The dialog as it stands on the screen (shown, its layout settled) has a fixed frame.
inline void ExpectFixedDialogFrame(QDialog& d, TitleBar bar = TitleBar::CloseBox) {
  d.show();
  QApplication::processEvents();
  const std::string name = DialogName(d);
  const Qt::WindowFlags f = d.windowFlags();
  EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog) << name;
  EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << name << ": the window system chooses its buttons";
  EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << name << ": a minimise button";
  EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << name << ": a maximise button";
  EXPECT_FALSE(f.testFlag(Qt::WindowContextHelpButtonHint)) << name << ": a \"What's This\" button";
  EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint)) << name << ": no title";
  if (bar == TitleBar::CloseBox) {
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint)) << name << ": no close box";
  } else {
    EXPECT_FALSE(f.testFlag(Qt::WindowCloseButtonHint)) << name << ": a close box";
    EXPECT_FALSE(f.testFlag(Qt::WindowSystemMenuHint)) << name << ": a window menu";
  }
  EXPECT_EQ(d.minimumSize(), d.maximumSize()) << name << ": the user can size it";
  EXPECT_EQ(d.size(), d.minimumSize()) << name;
}

// The file dialog as it stands on the screen asks for nothing of its own (the platform's frame)
// and grows when the user drags it larger.
inline void ExpectPlatformFileDialogFrame(QDialog& d) {
  d.show();
  QApplication::processEvents();
  const std::string name = DialogName(d);
  EXPECT_NE(qobject_cast<QFileDialog*>(&d), nullptr) << name << ": not the file dialog";
  EXPECT_EQ(d.windowFlags(), QFileDialog(nullptr).windowFlags()) << name << ": a frame the program chose";
  const QSize larger = d.size() + QSize(240, 160);
  d.resize(larger);
  QApplication::processEvents();
  EXPECT_EQ(d.size(), larger) << name << ": the user cannot size it";
}

}  // namespace zq::test
