// A button or option pressed by its access key, where the keyboard is in a box or a cell whose
// entry its rule refuses and tells the user of itself (the grid's limit, a file that is not
// there, a polygon cell that is no number), or whose entry brings a note (a number kept as
// text), is stopped by that message as a click on it is: the message once, the window still up
// with nothing done, and the keyboard back in the box or the sheet for another try. A click is pressed as the window system delivers it: the message comes up
// over the press, the button is let go while it stands, and the window behind it, which the
// message blocks, never gets that release.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "preferences/frmPreferences.h"
#include "preferences/preference_rules.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

// What a press did.
struct Outcome {
  std::vector<std::string> messages;
  std::vector<std::string> dialogs;  // the other dialogs that came up
  size_t fileDialogs = 0;
  bool up = false;           // the window pressed in still shown
  std::string stored;        // the value the program keeps
  std::string shown;         // what the box or cell shows
  std::string keyboard;      // the control that has the keyboard in the window
  int checked = -1;          // an option pressed: checked afterwards

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "messages {";
  for (const auto& m : o.messages) out << "\"" << m << "\" ";
  out << "}, dialogs {";
  for (const auto& d : o.dialogs) out << d << " ";
  out << "}, file dialogs " << o.fileDialogs << ", " << (o.up ? "up" : "gone") << ", stored \"" << o.stored
      << "\", shown \"" << o.shown << "\", keyboard " << o.keyboard << ", checked " << o.checked;
  return out;
}

std::string ControlName(const QWidget* w) {
  if (!w) return "none";
  // A cell's editor stands for its sheet.
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (auto* sheet = qobject_cast<const Worksheet*>(p)) return sheet->objectName().toStdString();
  return w->objectName().toStdString();
}

// Where the refused entry is typed and which control is pressed.
struct Row {
  std::string name;
  // Runs `body` with the window (or dialog) in front.
  std::function<void(DialogAnswers&, const std::function<void(QWidget*)>&)> within;
  // The box, or the sheet and cell, typed into; the entry refused.
  std::function<QLineEdit*(QWidget*)> box = {};
  std::function<Worksheet*(QWidget*)> sheet = {};
  int row = 1, col = 1;
  QString typed;
  const char* control;  // the object name of the control pressed
  std::function<std::string()> stored;
  // The box has the keyboard already (a press into it would refuse at once).
  bool keyboardThere = false;
};

class ToldEntryPressTest : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1200, 800);
    InFront(top.get());
    services.dialogs.otherwiseCancel = true;
  }

  // Every dialog that comes up: a message of the program's is shown over the window in front
  // and answered by OK; a mouse button held down when it comes up is let go while it stands,
  // and the window system drops that release (the window behind is blocked by the message).
  // Any other dialog is named and closed.
  std::function<void(QDialog&)> Recorder(Outcome& o) {
    return [this, &o](QDialog& d) {
      auto* box = qobject_cast<QMessageBox*>(&d);
      if (!box) {
        o.dialogs.push_back(d.objectName().toStdString());
        d.reject();
        return;
      }
      o.messages.push_back(box->text().toStdString());
      box->setWindowModality(Qt::ApplicationModal);
      box->show();
      if (held_) {
        QTest::mouseRelease(held_, Qt::LeftButton, Qt::NoModifier, heldAt_);
        held_ = nullptr;
      }
      box->button(QMessageBox::Ok)->click();
    };
  }

  // A click through the window on `w` (an option on its mark), the button let go as above when
  // a message comes up.
  void Click(QWidget* w) {
    const QPoint at = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) ? QPoint(6, w->height() / 2)
                                                                                   : w->rect().center();
    heldAt_ = PointInWindow(w, at);
    held_ = w->window()->windowHandle();
    QTest::mouseMove(held_, heldAt_);
    QTest::mousePress(held_, Qt::LeftButton, Qt::NoModifier, heldAt_);
    if (held_) QTest::mouseRelease(held_, Qt::LeftButton, Qt::NoModifier, heldAt_);
    held_ = nullptr;
    LetEventsRun();
  }

  Outcome Press(const Row& r, bool byKey) {
    Outcome o;
    QtMessageService boxes;
    ProgramService<MessageService> programMessages(boxes, services.messages);
    DialogAnswers answers;
    const size_t files = services.dialogs.requests.size();
    r.within(answers, [&](QWidget* window) {
      QLineEdit* box = r.box ? r.box(window) : nullptr;
      Worksheet* sheet = r.sheet ? r.sheet(window) : nullptr;
      auto* control = window->findChild<QAbstractButton*>(r.control);
      ASSERT_NE(control, nullptr) << r.control;
      if (box) {
        if (!r.keyboardThere) {
          ASSERT_EQ(ClickThroughWindow(box), box);
        }
        ASSERT_EQ(QApplication::focusWidget(), box);
        SelectAllText();
        PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
      } else {
        ASSERT_NE(sheet, nullptr);
        ClickCell(sheet, r.row, r.col);
      }
      TypeKeys(r.typed);
      // From the press on, whatever comes up is recorded.
      answers.OtherwiseDrive(Recorder(o));
      QPointer<QAbstractButton> pressed = control;
      if (byKey) {
        PressKey(QKeySequence::mnemonic(control->text())[0].key(), Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pressed || !pressed->isDown(); }, 5000));
        LetEventsRun();
      } else {
        Click(control);
      }
      o.up = window->isVisible();
      if (box) o.shown = box->isVisible() ? box->text().toStdString() : "-";
      else o.shown = sheet->isVisible() ? sheet->sheet().Text(r.row, r.col) : "-";
      // Where the keyboard is once the window is active again after the message.
      o.keyboard = ControlName(window->window()->focusWidget());
      if (pressed && pressed->isCheckable()) o.checked = pressed->isChecked();
      answers.OtherwiseCancel();
      answers.OtherwiseDrive({});
    });
    o.fileDialogs = services.dialogs.requests.size() - files;
    o.stored = r.stored();
    return o;
  }

  // The kriging window's uniform grid dialog, opened by its Define button with the uniform grid
  // chosen, and `body` run with the dialog in front.
  static std::function<void(DialogAnswers&, const std::function<void(QWidget*)>&)> UniformGridDialog(
      std::function<frmKrig*()> krig) {
    return [krig](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
      frmKrig* k = krig();
      ASSERT_NE(k, nullptr);
      if (!k->optInterpolationGrid[0]->isChecked()) ClickMark(k->optInterpolationGrid[0]);
      bool ran = false;
      answers.ThenDrive([&](QDialog& d) {
        ran = true;
        InFront(&d);
        body(&d);
        if (d.isVisible()) d.reject();
      });
      ClickThroughWindow(k->cmdDefineUniformGrid);
      EXPECT_TRUE(ran) << "the grid dialog did not open";
    };
  }

  QWindow* held_ = nullptr;
  QPoint heldAt_;
};

TEST_F(ToldEntryPressTest, ARefusalTheRuleTellsOfStopsTheKeyAsItStopsAClick) {
  AnalysisState& s = State();
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "kriged.krg"));
  const auto krig = [this] { return static_cast<frmKrig*>(ShownByCommand("ID_Krig")); };
  // The polygon sheet, opened by the interpolation window's Define.. with "Include shapes"
  // ticked, in front.
  const auto polygonSheet = [krig](DialogAnswers&, const std::function<void(QWidget*)>& body) {
    frmPolygonWS* p = frmPolygonWS::Existing();
    if (!p || !p->isShown()) {
      frmKrig* k = krig();
      ASSERT_NE(k, nullptr);
      if (!k->chkPolygon->isChecked()) ClickMark(k->chkPolygon);
      ClickThroughWindow(k->cmdDefinePolygon);
    }
    p = frmPolygonWS::Existing();
    ASSERT_TRUE(p && p->isShown());
    p->ShowWindow();
    InFront(p);
    body(p);
  };
  const auto child = [this](const char* command) {
    return [this, command](DialogAnswers&, const std::function<void(QWidget*)>& body) {
      auto* w = qobject_cast<ChildWindow*>(ShownByCommand(command));
      ASSERT_NE(w, nullptr);
      InFront(w);
      body(w);
    };
  };
  const std::vector<Row> rows = {
      // The grid's limit: "The interpolation grid of 99999999 x 102 nodes is too large ...".
      {"uniform grid, X points, OK",
       UniformGridDialog(krig),
       [](QWidget* w) { return static_cast<frmKrigUniformGrid*>(w)->txtNumberOfPoints[0]; }, {}, 1, 1, "99999999",
       "cmdExit", [&s] { return std::to_string(s.krgSettings.nx); }},
      // A map file that is not there: the file alert, and no Browse.
      {"map window, input file, Browse", child("ID_3dMap"),
       [](QWidget* w) { return static_cast<frmMap*>(w)->txtMapInputFile; }, {}, 1, 1, "nosuch.krg", "cmdSelectFile",
       [&s] { return s.mapInputFile; }},
      // A polygon cell that is no number: "foo" is refused with a message; OK stays. (Cancel
      // gives the entry up unjudged and leaves: cancel_leaves_entry_test.)
      {"polygon sheet, OK",
       polygonSheet,
       {}, [](QWidget* w) { return static_cast<frmPolygonWS*>(w)->ss; }, 2, 1, "foo", "cmdExit",
       [] { return frmPolygonWS::Existing() ? frmPolygonWS::Existing()->ss->sheet().Text(2, 1) : "-"; }},
      // A number beyond the worksheet's limit, kept as text with a note: the Filter dialog waits.
      {"data worksheet, a number beyond the limit, Filter", child("ID_Worksheet"), {},
       [](QWidget* w) { return static_cast<frmDataWS*>(w)->ssData; }, 1, 12, "1e15", "cmdFilter",
       [this] { return ws() ? ws()->ssData->sheet().Text(1, 12) : "-"; }},
      // The covariate's column while the drift's is set: the refusal's own message.
      {"Preferences, covariate column, Save/Exit",
       [this](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         answers.ThenDrive([&](QDialog& d) {
           auto* p = qobject_cast<frmPreferences*>(&d);
           ASSERT_NE(p, nullptr);
           InFront(p);
           Type(p->txtColumn[kColumnDrift], "5", false);
           ASSERT_EQ(PressTab(true), p->txtColumn[kColumnZ2]);
           body(p);
           if (p->isVisible()) ClickThroughWindow(p->cmdCancel);
         });
         top->ExecuteToolCommand("ID_Preferences");
         LetEventsRun();
       },
       [](QWidget* w) { return static_cast<frmPreferences*>(w)->txtColumn[kColumnZ2]; }, {}, 1, 1, "4", "cmdExit",
       [&s] { return std::to_string(s.preferences.wsDefaultZ2Field); }, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Outcome byKey = Press(r, true);
    if (HasFatalFailure()) return;
    const Outcome byClick = Press(r, false);
    if (HasFatalFailure()) return;
    EXPECT_EQ(byKey, byClick) << "by its access key:\n  " << byKey << "\nby a click:\n  " << byClick;
    EXPECT_EQ(byKey.messages.size(), 1u) << byKey;
    EXPECT_TRUE(byKey.up) << "the window went";
  }
}


// Cancel gives the refused entry up without a word, by its access key as by a click: the
// dialog goes and the setting stays as it was.
TEST_F(ToldEntryPressTest, CancelGivesUpTheEntryWithoutAWord) {
  AnalysisState& s = State();
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "kriged.krg"));
  const auto krig = [this] { return static_cast<frmKrig*>(ShownByCommand("ID_Krig")); };
  const std::string nx = std::to_string(s.krgSettings.nx), z2 = std::to_string(s.preferences.wsDefaultZ2Field);
  const std::vector<std::pair<Row, std::string>> rows = {
      {{"uniform grid, X points, Cancel",
        UniformGridDialog(krig),
        [](QWidget* w) { return static_cast<frmKrigUniformGrid*>(w)->txtNumberOfPoints[0]; }, {}, 1, 1, "99999999",
        "cmdCancel", [&s] { return std::to_string(s.krgSettings.nx); }},
       nx},
      {{"Preferences, covariate column, Cancel",
        [](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
          answers.ThenDrive([&](QDialog& d) {
            auto* p = qobject_cast<frmPreferences*>(&d);
            ASSERT_NE(p, nullptr);
            InFront(p);
            Type(p->txtColumn[kColumnDrift], "5", false);
            ASSERT_EQ(PressTab(true), p->txtColumn[kColumnZ2]);
            body(p);
            if (p->isVisible()) static_cast<QDialog*>(p)->reject();
          });
          frmTop::Instance()->ExecuteToolCommand("ID_Preferences");
          LetEventsRun();
        },
        [](QWidget* w) { return static_cast<frmPreferences*>(w)->txtColumn[kColumnZ2]; }, {}, 1, 1, "4", "cmdCancel",
        [&s] { return std::to_string(s.preferences.wsDefaultZ2Field); }, true},
       z2},
  };
  for (const auto& [r, kept] : rows) {
    SCOPED_TRACE(r.name);
    for (const bool byKey : {true, false}) {
      SCOPED_TRACE(byKey ? "by its access key" : "by a click");
      const Outcome o = Press(r, byKey);
      if (HasFatalFailure()) return;
      EXPECT_TRUE(o.messages.empty()) << o;
      EXPECT_FALSE(o.up) << "the dialog stays";
      EXPECT_EQ(o.stored, kept);
    }
  }
}

}  // namespace
}  // namespace zq::test
