// Modal dialogs go through the one runner, so tests answer them: the colour and font
// dialogs give what the answer chose, a cancelled one gives nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>
#include <functional>

#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "support/dialog_answers_qt.h"
#include "support/typing_qt.h"

namespace zq {
namespace {

TEST(DialogRunnerTest, CommonDialogsAreAnsweredInOrder) {
  test::DialogAnswers answers;
  QFont courier("Courier", 13);
  answers.ThenColor(QColor(10, 20, 30)).ThenCancel().ThenFont(courier);
  EXPECT_EQ(ChooseColor(nullptr, Qt::white, "Line colour"), QColor(10, 20, 30));
  EXPECT_FALSE(ChooseColor(nullptr, Qt::white, "Line colour").has_value());
  const auto font = ChooseFont(nullptr, QFont(), "Title font");
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->pointSize(), 13);
  EXPECT_EQ(answers.shown(), (std::vector<QString>{"dlgColor", "dlgColor", "dlgFont"}));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST(DialogRunnerTest, ADialogIsDrivenThroughItsOwnButtons) {
  test::DialogAnswers answers;
  QDialog dialog;
  dialog.setObjectName("frmSomething");
  auto* ok = new QPushButton("OK", &dialog);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  answers.ThenDrive([](QDialog& d) { d.findChild<QPushButton*>()->click(); });
  EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
  EXPECT_EQ(answers.shown(), std::vector<QString>{"frmSomething"});
}

// The frame a dialog gets when it is run: a title and a close box but no minimise, maximise
// or "What's This" button, and a fixed size: the size its layout asks for (following its
// contents), or the size it was given. A dialog that set its own title-bar buttons keeps them
// less minimise and maximise; a dialog marked sizable keeps its frame and size.
TEST(DialogRunnerTest, ARunDialogGetsAFixedFrame) {
  struct Case {
    const char* what;
    std::function<void(QDialog&)> make;
    Qt::WindowFlags present, absent;
    bool fixed;
  };
  const Qt::WindowFlags minMax = Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint;
  const Qt::WindowFlags closeBox = Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  const Case cases[] = {
      {"a dialog of the default frame", [](QDialog&) {}, Qt::CustomizeWindowHint | closeBox, minMax, true},
      {"a dialog that asked for minimise, maximise and What's This",
       [](QDialog& d) { d.setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint); },
       Qt::CustomizeWindowHint | closeBox, minMax, true},
      {"a dialog given a size", [](QDialog& d) { d.resize(420, 300); }, Qt::CustomizeWindowHint | closeBox, minMax,
       true},
      {"a dialog that chose a title without a close box",
       [](QDialog& d) {
         d.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
       },
       Qt::CustomizeWindowHint | Qt::WindowTitleHint, minMax | Qt::WindowCloseButtonHint, true},
      {"a sizable dialog", [](QDialog& d) { MarkSizableDialog(d); }, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* line = new QLabel("A line", &dialog);
    layout->addWidget(line);
    c.make(dialog);
    const Qt::WindowFlags before = dialog.windowFlags();
    const QSize given = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : QSize();
    test::DialogAnswers answers;
    answers.Then([&](QDialog& d) {
      d.show();
      QApplication::processEvents();
      const Qt::WindowFlags f = d.windowFlags();
      EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
      if (c.present || c.absent) {
        EXPECT_EQ(f & c.present, c.present);
        EXPECT_FALSE(f & c.absent);
      } else {
        EXPECT_EQ(f, before);
      }
      EXPECT_EQ(d.minimumSize() == d.maximumSize(), c.fixed);
      if (c.fixed && given.isValid()) {
        EXPECT_EQ(d.size(), given);
      }
      if (c.fixed && !given.isValid()) {
        // A longer line: the dialog follows its contents, and stays fixed.
        line->setText("A much longer line than the one the dialog opened with");
        QApplication::processEvents();
        EXPECT_GE(d.width(), line->sizeHint().width());
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
      }
      // A minimise or maximise request of the window system is undone on a fixed dialog.
      for (Qt::WindowState request : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        d.setWindowState(request);
        EXPECT_EQ(d.windowState() == Qt::WindowNoState, c.fixed) << "request " << request;
        d.setWindowState(Qt::WindowNoState);
      }
      d.hide();
      return int(QDialog::Rejected);
    });
    RunModalDialog(dialog);
  }
}

// A message box with a short text and a longer caption is wide enough for its caption: a
// title bar of the box's width, with the window's icon and three buttons as the style lays
// them out, holds it whole when it is centred between them in a bold face, as window managers
// draw it.
TEST(DialogRunnerTest, AMessageBoxIsWideEnoughForItsCaption) {
  struct Case {
    const char* title;
    const char* text;
    MsgButtons buttons;
  } cases[] = {{"Zequira File Alert", "Overwrite existing file?", MsgButtons::YesNo},
               {"Zequira Printing Alert", "Done.", MsgButtons::OK},
               {"Zequira Export Alert", "Export the graph again with the same name?", MsgButtons::OKCancel}};
  QtMessageService boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::DialogAnswers answers;
    answers.Then([&c](QDialog& d) {
      d.show();
      QApplication::processEvents();
      QStyleOptionTitleBar bar;
      bar.initFrom(&d);
      bar.rect = QRect(0, 0, d.frameGeometry().width(), d.style()->pixelMetric(QStyle::PM_TitleBarHeight));
      bar.text = d.windowTitle();
      bar.icon = QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton);
      bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
      const QRect label = d.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel);
      const int side = std::max(label.left(), bar.rect.width() - 1 - label.right());
      QFont font = QApplication::font("QMdiSubWindowTitleBar");
      font.setBold(true);
      EXPECT_GE(bar.rect.width() - 2 * side, QFontMetrics(font).horizontalAdvance(c.title))
          << "a box " << bar.rect.width() << " wide cuts its caption";
      d.hide();
      return int(QDialog::Rejected);
    });
    Services::Install(&boxes, nullptr, nullptr, nullptr, nullptr, nullptr);
    MsgBox(c.text, c.title, c.buttons, MsgIcon::Warning);
    Services::Uninstall();
  }
}

// Enter in a run dialog: a button that has the keyboard takes it as its press; anywhere else it
// presses the button the dialog named its default, and in a dialog that names none it presses
// nothing: not the first button, nor one that had the keyboard before (which Qt's own rule
// would make the default for good).
TEST(DialogRunnerTest, EnterPressesTheButtonWithTheKeyboardOrTheOneNamedDefault) {
  struct Case {
    const char* what;
    bool okNamedDefault;
    std::vector<int> moves;  // Tab (+1) and Shift+Tab (-1) from the box, where the keyboard starts
    const char* pressed;     // the button Enter pressed; "" none (the dialog stays)
  } cases[] = {
      {"no default, in the box", false, {}, ""},
      {"no default, on the check box", false, {1}, ""},
      {"no default, in the box after Cancel had the keyboard", false, {1, 1, -1, -1}, ""},
      {"no default, on Cancel", false, {1, 1}, "Cancel"},
      {"no default, on OK", false, {1, 1, 1}, "OK"},
      {"OK named, in the box", true, {}, "OK"},
      {"OK named, in the box after Cancel had the keyboard", true, {1, 1, -1, -1}, "OK"},
      {"OK named, on Cancel", true, {1, 1}, "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog;
    dialog.setObjectName("frmSomething");
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QLineEdit(&dialog);
    layout->addWidget(box);
    layout->addWidget(new QCheckBox("Check", &dialog));
    QString pressed;
    for (const char* caption : {"Cancel", "OK"}) {
      auto* b = new QPushButton(caption, &dialog);
      layout->addWidget(b);
      QObject::connect(b, &QPushButton::clicked, &dialog, [&pressed, &dialog, caption] {
        pressed = caption;
        dialog.accept();
      });
      if (c.okNamedDefault && QString(caption) == "OK") b->setDefault(true);
    }
    test::DialogAnswers answers;
    answers.Then([&](QDialog& d) {
      test::InFront(&d);
      EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard starts in the box";
      for (int move : c.moves) test::PressTab(move < 0);
      test::PressKey(Qt::Key_Return);
      if (d.isVisible()) d.reject();
      return d.result();
    });
    RunModalDialog(dialog);
    EXPECT_EQ(pressed.toStdString(), c.pressed);
  }
}

}  // namespace
}  // namespace zq
