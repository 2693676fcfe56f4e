// The import window's two dialogs, Assign Fields and File Import Properties, as the user meets
// them: the way Tab walks through Assign Fields, the keys the properties' number boxes take, and
// the status-line hints of both, the pointer moved over each control, panel and frame.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/configuration.h"
#include "core/status.h"
#include "support/pointer_qt.h"
#include "support/typing_qt.h"
#include "support/walker_sample.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportProperties.h"
#include "worksheet/frmDataImportWSAssign.h"
#include "worksheet/import_window_logic.h"

namespace zq::test {
namespace {

constexpr const char* kUnchanged = "(left as it was)";

class ImportDialogsTest : public AppTest {
 protected:
  // The sample file chosen by the data worksheet's Import file, `press` made in the import
  // window (it opens one of its dialogs, which `answer` drives), then the import window's
  // Cancel, and Cancel in the file dialog that comes again.
  void InImportWindow(QPushButton* frmDataImport::*press, std::function<void(QDialog&)> answer) {
    top->ExecuteToolCommand("ID_WindowDataWorksheet");
    LetEventsRun();
    services.dialogs.Choose(WalkerPath(), 3);
    services.dialogs.Choose("");
    DialogAnswers answers;
    answers
        .ThenDrive([&](QDialog& d) {
          auto* w = qobject_cast<frmDataImport*>(&d);
          ASSERT_NE(w, nullptr) << d.objectName().toStdString();
          InFront(w);
          ClickThroughWindow(w->*press);
          if (w->isVisible()) ClickThroughWindow(w->cmdCancel);
        })
        .ThenDrive([&](QDialog& d) {
          InFront(&d);
          answer(d);
          if (d.isVisible()) d.reject();
        });
    FromEventLoop([&] { ClickThroughWindow(ws()->cmdSelectFile); });
    EXPECT_EQ(answers.remaining(), 0) << ::testing::PrintToString(answers.shown());
  }
  // The status line after the pointer moved onto `w` (onto its own background with `background`).
  std::string HintOver(QWidget* w, bool background = false) {
    SetStatusText(kUnchanged);
    if (background) Hover(w, BackgroundPoint(w));
    else Hover(w);
    return services.status.current;
  }
};

// From Cancel, where the keyboard is when Assign Fields opens, Tab goes through the check boxes
// from Sample ID to Z2, OK, the six boxes from Sample ID to Drift, and last the drift check box,
// and on to Cancel again.
TEST_F(ImportDialogsTest, TabWalksThroughAssignFieldsInItsOrder) {
  std::vector<std::string> walked;
  InImportWindow(&frmDataImport::cmdChange, [&](QDialog& d) {
    auto* a = qobject_cast<frmDataImportWSAssign*>(&d);
    ASSERT_NE(a, nullptr) << d.objectName().toStdString();
    ASSERT_EQ(QApplication::focusWidget(), a->cmdCancel) << "the keyboard starts on Cancel";
    for (int i = 0; i < 14; ++i) {
      QWidget* now = PressTab();
      walked.push_back(now ? now->objectName().toStdString() : "(none)");
    }
    ClickThroughWindow(a->cmdCancel);
  });
  EXPECT_EQ(walked, (std::vector<std::string>{"chkSID", "chkX", "chkY", "chkZ", "chkZ2", "cmdExit", "txtSIDField",
                                              "txtXField", "txtYField", "txtZField", "txtZ2Field", "txtDriftField",
                                              "chkDrift", "cmdCancel"}));
}

// The number boxes of File Import Properties (the fixed count of header records, the numeric
// missing-value indicator) take the keys of a number only: "+" is dropped, as letters are, and
// the rest of what was typed is taken when the box is left.
TEST_F(ImportDialogsTest, ImportPropertiesNumberBoxesDropThePlusKey) {
  // Settings of the user's own that show both boxes: a fixed number of header records and a
  // numeric missing-value indicator.
  auto& b = State().baseImport;
  b.InputFormatType = kPresetCustom;
  b.HeaderFormat = 2;
  b.HeaderNumFixed = 1;
  b.MissingType = 1;
  b.NumericMissing = -99;
  ConfigurationSettings("SAVE", "IMPORT");
  struct Row {
    QLineEdit* frmDataImportProperties::*box;
    const char* typed;
    const char* kept;   // what the box holds of it
    const char* shown;  // the box's text once left
    int header;         // what is stored then
    double missing;
  };
  const Row rows[] = {
      {&frmDataImportProperties::txtFixedNumber, "+3", "3", "3", 3, -99},
      {&frmDataImportProperties::txtFixedNumber, "4x+", "4", "4", 4, -99},
      {&frmDataImportProperties::txtMissingValueNumber, "+7.5", "7.5", "7.5", 1, 7.5},
      {&frmDataImportProperties::txtMissingValueNumber, "-1e+2", "-1e2", "-100", 1, -100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    InImportWindow(&frmDataImport::cmdProperties, [&](QDialog& d) {
      auto* p = qobject_cast<frmDataImportProperties*>(&d);
      ASSERT_NE(p, nullptr) << d.objectName().toStdString();
      QLineEdit* box = p->*row.box;
      ASSERT_TRUE(box->isVisible());
      Type(box, row.typed, false);
      EXPECT_EQ(box->text().toStdString(), row.kept);
      PressTab();
      EXPECT_EQ(box->text().toStdString(), row.shown);
      EXPECT_EQ(State().baseImport.HeaderNumFixed, row.header);
      EXPECT_EQ(State().baseImport.NumericMissing, row.missing);
      ClickThroughWindow(p->cmdCancel);
    });
  }
}

// The pointer over each control of File Import Properties and of Assign Fields shows that
// control's hint; a control without a hint of its own (the lists, the count box, the panel
// titles, the Sample ID check box, the buttons of Assign Fields) leaves the line as it was; the
// window's own background, its panels and its frame clear the line.
TEST_F(ImportDialogsTest, HintsFollowThePointerOverBothDialogs) {
  struct Over {
    std::function<QWidget*(QDialog&)> control;
    const char* hint;  // kUnchanged: the line is left as it was
    bool background = false;
  };
  const auto Named = [](const char* name) {
    return [name](QDialog& d) -> QWidget* {
      QWidget* w = d.objectName() == name ? &d : d.findChild<QWidget*>(name);
      if (!w) ADD_FAILURE() << "no " << name;
      return w;
    };
  };
  const std::vector<Over> properties = {
      {Named("lblRecordFormat"), "Choose how values within text file records are separated from each other"},
      {Named("lblMissing"), "Choose how missing values are represented"},
      {Named("lblNumberofHeaderRecords"),
       "Choose the number of header records (non-data text records) in the text file"},
      {Named("lblFixedNumber"), "Specify the number of header records at the top of the data file"},
      {Named("lblColumnTitleSeparator"),
       "Choose the characters used to separate column titles in last header record of text file"},
      {Named("txtMissingValueIndicator1"), "Specify the value used to denote missing values"},
      {Named("cmdOK"), "Accept file import parameters"},
      {Named("cmdCancel"), "Discard changes and close window"},
      {Named("boxRecordFormat"), kUnchanged},
      {Named("boxMissingValues"), kUnchanged},
      {Named("boxNumberofHeaderRecords"), kUnchanged},
      {Named("boxFieldNameSeparator"), kUnchanged},
      {Named("txtFixedNumber"), kUnchanged},
      {Named("frmDataImportProperties"), "", true},
      {Named("SSPanel4"), "", true},
      {Named("SSPanel3"), "", true},
  };
  const std::vector<Over> assign = {
      {Named("txtSIDField"), "Enter column assignment for Sample ID"},
      {Named("chkX"), "Check if selected column contains X-Coordinate values"},
      {Named("txtDriftField"), "Enter column assignment for drift"},
      {Named("chkSID"), kUnchanged},
      {Named("cmdExit"), kUnchanged},
      {Named("frmDataImportWSAssign"), "", true},
      {[](QDialog& d) -> QWidget* { return d.findChild<QGroupBox*>(); }, "", true},
  };
  // Settings that show the count box and the numeric indicator.
  auto& b = State().baseImport;
  b.InputFormatType = kPresetCustom;
  b.HeaderFormat = 2;
  b.MissingType = 1;
  ConfigurationSettings("SAVE", "IMPORT");
  const auto Check = [this](const std::vector<Over>& overs) {
    return [this, &overs](QDialog& d) {
      for (const Over& o : overs) {
        QWidget* w = o.control(d);
        if (!w) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(HintOver(w, o.background), o.hint);
      }
      ClickThroughWindow(d.findChild<QPushButton*>("cmdCancel"));
    };
  };
  InImportWindow(&frmDataImport::cmdProperties, Check(properties));
  InImportWindow(&frmDataImport::cmdChange, Check(assign));
}

}  // namespace
}  // namespace zq::test
