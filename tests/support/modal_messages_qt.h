// A message service whose messages are windows of their own, as the program's message boxes
// are: while one is up the main window is not the active one, and once the program has gone on
// from it the window manager activates the main window again. Answered by the script like any
// other message; it is the program's message service while it exists. `whileUp` runs while a
// message is up. `giveBackAtMost` bounds how often the main window is activated again after a
// message (-1: after every one): a test of a message that must not come back by itself sets it,
// so that a program showing the message again whenever the keyboard returns ends with a count.
// `modal` blocks the program's other windows while a message is up, as the program's message
// boxes do: a mouse button let go over them meanwhile reaches none of their controls.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <functional>
#include <string_view>

#include "support/scripted_services.h"
#include "support/typing_qt.h"

namespace zq::test {

class ModalMessages : public ScriptedMessages {
 public:
  ModalMessages(ScriptedMessages& usual, QWidget* main) : usual_(usual), main_(main) {
    Services::Install(this, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  ~ModalMessages() override { Services::Install(&usual_, nullptr, nullptr, nullptr, nullptr, nullptr); }
  MsgAnswer Show(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon,
                 int defaultButton) override {
    MsgAnswer answer;
    {
      QWidget box;
      auto* ok = new QPushButton("OK", &box);
      if (modal) box.setWindowModality(Qt::ApplicationModal);
      box.show();
      box.activateWindow();
      QApplication::setActiveWindow(&box);
      ok->setFocus();
      Settle();
      if (whileUp) whileUp(text);
      answer = ScriptedMessages::Show(text, title, buttons, icon, defaultButton);
    }
    // The window manager activates the main window once the message has gone: the program has
    // gone on from the message by then.
    if (giveBackAtMost < 0 || givenBack_ < giveBackAtMost) {
      ++givenBack_;
      QTimer::singleShot(0, main_, [main = main_] { QApplication::setActiveWindow(main); });
    }
    return answer;
  }
  std::function<void(std::string_view)> whileUp;
  int giveBackAtMost = -1;
  bool modal = false;

 private:
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  ScriptedMessages& usual_;
  QWidget* main_;
  int givenBack_ = 0;
};

// A click on `control` through its window, as the window system gives it: the button goes down,
// and when a message comes up meanwhile it is let go while the message stands (its release then
// reaches no control of the blocked window).
inline void ClickLettingGoUnderAMessage(QWidget* control, ModalMessages& messages) {
  const QPoint at = PointInWindow(control);
  QWindow* window = control->window()->windowHandle();
  bool released = false;
  messages.whileUp = [&](std::string_view) {
    if (released) return;
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    released = true;
  };
  QTest::mouseMove(window, at);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
  if (!released) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
  LetEventsRun();
  messages.whileUp = {};
}

}  // namespace zq::test
