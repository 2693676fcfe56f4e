// A message service whose messages are windows of their own, as the program's message boxes
// are: while one is up the main window is not the active one, and afterwards the window
// manager activates the main window again. Answered by the script like any other message; it
// is the program's message service while it exists. `whileUp` runs while a message is up.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string_view>

#include "support/scripted_services.h"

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
      box.show();
      box.activateWindow();
      QApplication::setActiveWindow(&box);
      ok->setFocus();
      Settle();
      if (whileUp) whileUp(text);
      answer = ScriptedMessages::Show(text, title, buttons, icon, defaultButton);
    }
    QApplication::setActiveWindow(main_);
    Settle();
    return answer;
  }
  std::function<void(std::string_view)> whileUp;

 private:
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  ScriptedMessages& usual_;
  QWidget* main_;
};

}  // namespace zq::test
