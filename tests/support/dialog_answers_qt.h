// Window tests answer the modal dialogs a window opens (its own dialogs, the colour and font
// dialogs) through the dialog runner, in the order they appear. File dialogs go through the
// scripted file-dialog service instead (scripted_services.h).
//
//   test::DialogAnswers answers;
//   answers.ThenColor(Qt::red).ThenCancel();
//   window.cmdColour_Click();   // the colour dialog gets red and OK
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <deque>
#include <functional>
#include <vector>

namespace zq::test {

class DialogAnswers {
 public:
  using Answer = std::function<int(QDialog&)>;
  DialogAnswers();   // installs itself as the dialog runner
  ~DialogAnswers();  // puts exec() back; answers left unused fail the test
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;

  // The next dialog gets this answer: it sets the controls and returns the dialog's result.
  DialogAnswers& Then(Answer answer);
  // The next dialog is driven (its buttons clicked, which close it); its result is returned.
  DialogAnswers& ThenDrive(std::function<void(QDialog&)> drive);
  // The next dialog is a colour (font) dialog: it gets the colour (font) and OK.
  DialogAnswers& ThenColor(const QColor& color);
  DialogAnswers& ThenFont(const QFont& font);
  // The next dialog is the font dialog: its colour list is opened by a click, the colour named
  // `color` ("Blue") is chosen by the arrow keys and Enter, and OK is clicked, all through the
  // window; an empty name leaves the colour as the dialog opened it.
  DialogAnswers& ThenFontColor(const QString& color);
  DialogAnswers& ThenCancel();
  // A dialog shown when no answer is left is closed by its close box, which presses its Cancel
  // (and named in shown()), instead of failing the test: for a test that presses whatever a
  // window offers and compares what opens.
  DialogAnswers& OtherwiseCancel();
  // A dialog shown when no answer is left is driven by `drive` (named in shown() too): for a
  // test that records whatever comes up and answers each the same way.
  DialogAnswers& OtherwiseDrive(std::function<void(QDialog&)> drive);

  // The object names (or, without one, the titles) of the dialogs shown so far.
  const std::vector<QString>& shown() const { return shown_; }
  int remaining() const { return static_cast<int>(answers_.size()); }

 private:
  int Run(QDialog& dialog);
  std::deque<Answer> answers_;
  std::vector<QString> shown_;
  bool otherwiseCancel_ = false;
  std::function<void(QDialog&)> otherwiseDrive_;
};

}  // namespace zq::test
