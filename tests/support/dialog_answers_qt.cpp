// Scripted answers to modal dialogs (see dialog_answers_qt.h).
#include "support/dialog_answers_qt.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>

#include "platform/dialog_runner_qt.h"
#include "platform/font_dialog_qt.h"
#include "support/typing_qt.h"

namespace zq::test {

// Stands in for the modal loop: while the object lives, each dialog handed to the dialog runner
// comes to Run, which records its name, takes the next queued answer and returns that answer's
// result to the opener. The Then... methods only queue closures, which run when their dialog
// appears. The Otherwise... settings matter only once the queue is empty.
DialogAnswers::DialogAnswers() {
  SetDialogRunner([this](QDialog& d) { return Run(d); });
}

DialogAnswers::~DialogAnswers() {
  // The runner holds `this`, so it is taken out before the members go.
  SetDialogRunner({});
  if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " dialog answer(s) left unused";
}

int DialogAnswers::Run(QDialog& dialog) {
  shown_.push_back(dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName());
  if (answers_.empty()) {
    // A drive set by OtherwiseDrive wins over OtherwiseCancel when both are set.
    if (otherwiseDrive_) {
      otherwiseDrive_(dialog);
      return dialog.result();
    }
    if (otherwiseCancel_) {
      dialog.reject();  // as its close box: a dialog's own Cancel runs
      return QDialog::Rejected;
    }
    ADD_FAILURE() << "dialog \"" << shown_.back().toStdString() << "\" shown with no answer left";
    return QDialog::Rejected;
  }
  // Taken off the queue before it runs: an answer that opens a further dialog re-enters Run, which
  // must find the next answer in front.
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer(dialog);
}

DialogAnswers& DialogAnswers::Then(Answer answer) {
  answers_.push_back(std::move(answer));
  return *this;
}

DialogAnswers& DialogAnswers::ThenDrive(std::function<void(QDialog&)> drive) {
  return Then([drive = std::move(drive)](QDialog& d) {
    drive(d);
    return d.result();
  });
}

DialogAnswers& DialogAnswers::ThenColor(const QColor& color) {
  return Then([color](QDialog& d) {
    auto* c = qobject_cast<QColorDialog*>(&d);
    if (!c) {
      ADD_FAILURE() << "expected a colour dialog";
      return static_cast<int>(QDialog::Rejected);
    }
    // No button is pressed here, so the dialog's own accept() does not run; the opener finds the
    // choice in currentColor(), not in selectedColor().
    c->setCurrentColor(color);
    return static_cast<int>(QDialog::Accepted);
  });
}

DialogAnswers& DialogAnswers::ThenFont(const QFont& font) {
  return Then([font](QDialog& d) {
    auto* f = qobject_cast<QFontDialog*>(&d);
    if (!f) {
      ADD_FAILURE() << "expected a font dialog";
      return static_cast<int>(QDialog::Rejected);
    }
    f->setCurrentFont(font);
    return static_cast<int>(QDialog::Accepted);
  });
}

DialogAnswers& DialogAnswers::ThenFontColor(const QString& color) {
  return ThenDrive([color](QDialog& d) {
    auto* f = qobject_cast<FontDialog*>(&d);
    if (!f) {
      ADD_FAILURE() << "expected the font dialog";
      return;
    }
    InFront(f);
    if (!color.isEmpty()) {
      ClickThroughWindow(f->boxColor);
      QAbstractItemView* list = f->boxColor->view();
      // The bound ends the search for a name the Down key does not reach: with 3 colours, at most
      // 4 presses, after which the check below fails.
      for (int i = 0; i <= f->boxColor->count() && list->currentIndex().data().toString() != color; ++i)
        PressKey(Qt::Key_Down);
      PressKey(Qt::Key_Return);
      EXPECT_EQ(f->boxColor->currentText(), color);
    }
    auto* buttons = f->findChild<QDialogButtonBox*>();
    if (!buttons || !buttons->button(QDialogButtonBox::Ok)) {
      ADD_FAILURE() << "the font dialog has no OK";
      return;
    }
    ClickThroughWindow(buttons->button(QDialogButtonBox::Ok));
  });
}

DialogAnswers& DialogAnswers::OtherwiseCancel() {
  otherwiseCancel_ = true;
  return *this;
}

DialogAnswers& DialogAnswers::OtherwiseDrive(std::function<void(QDialog&)> drive) {
  otherwiseDrive_ = std::move(drive);
  return *this;
}

DialogAnswers& DialogAnswers::ThenCancel() {
  // Only the result is returned; unlike OtherwiseCancel, the dialog's reject() is not called.
  return Then([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
}

}  // namespace zq::test
