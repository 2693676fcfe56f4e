// The frame the program asks of the window system for its dialogs: a title and a close box,
// no minimise, maximise or "What's This" button (the buttons asked for one by one, so that the
// window system adds none of its own), and a size the user cannot change.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <string>

namespace zq::test {

inline std::string DialogName(const QDialog& d) {
  return (d.objectName().isEmpty() ? d.windowTitle() : d.objectName()).toStdString();
}

// The dialog as it stands on the screen (shown, its layout settled) has a fixed frame.
inline void ExpectFixedDialogFrame(QDialog& d) {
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
  EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint)) << name << ": no close box";
  EXPECT_EQ(d.minimumSize(), d.maximumSize()) << name << ": the user can size it";
  EXPECT_EQ(d.size(), d.minimumSize()) << name;
}

}  // namespace zq::test
