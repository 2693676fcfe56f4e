// Up and Down in a box with spin arrows, pressed where the keyboard is, do exactly what the box's
// up and down arrows do when pressed through the window, for the same number typed into the box
// and not yet taken: the same text in the box, the same messages. And each arrow steps from the
// number the box shows. Every box with arrows of every window, driven as a user drives them.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "anisotropy/frmAnisoMap.h"
#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "box_windows_qt.h"
#include "cloud/frmCloud.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "posting/frmPosting.h"
#include "posting/frmPostingIntervals.h"
#include "posting/posting_chart.h"
#include "preferences/frmPreferences.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportProperties.h"
#include "worksheet/frmDataImportWSAssign.h"
#include "worksheet/frmDataImportWSAssignSecondary.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {
namespace {

// A box and its arrows.
struct ArrowBox {
  QLineEdit* box;
  QToolButton* up;
  QToolButton* down;
};

// Replaces the text of the box that has the keyboard by `text`, key by key.
void TypeOver(const QString& text) {
  SelectAllText();
  PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  TypeKeys(text);
}

class SpinKeys {
 public:
  explicit SpinKeys(TestServices& services) : services_(services) {}

  // The boxes with arrows of `window`: every arrow the user can reach there is one of theirs.
  // For each box, and each direction: a number typed, then the key; the same number typed,
  // then the arrow through the window. `typed` gives the number typed into a box; without
  // `everyBox`, the window has more boxes with arrows than those listed.
  void Expect(QWidget* window, const std::vector<ArrowBox>& boxes,
              const std::function<QString(QLineEdit*)>& typed = {}, bool everyBox = true) {
    ASSERT_NE(window, nullptr);
    std::set<QToolButton*> listed;
    for (const ArrowBox& b : boxes) listed.insert({b.up, b.down});
    for (QToolButton* arrow : everyBox ? window->findChildren<QToolButton*>() : QList<QToolButton*>()) {
      const bool spin = arrow->arrowType() == Qt::UpArrow || arrow->arrowType() == Qt::DownArrow;
      if (spin && arrow->autoRepeat() && Reachable(arrow, window)) {
        EXPECT_TRUE(listed.count(arrow)) << "an arrow of no box listed: " << arrow->objectName().toStdString();
      }
    }
    for (const ArrowBox& b : boxes) {
      ASSERT_TRUE(b.box && b.up && b.down);
      const std::string name = b.box->objectName().toStdString();
      SCOPED_TRACE(name);
      ASSERT_TRUE(Reachable(b.box, window) && Reachable(b.up, window)) << "the box cannot be reached";
      for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "Up" : "Down");
        InFrontOfTheOthers(b.box);
        ASSERT_EQ(ClickThroughWindow(b.box), b.box);
        QString number = typed ? typed(b.box) : QString();
        if (number.isEmpty()) number = NumberIn(b.box->text()) == 7 ? "9" : "7";
        const Step byKey = StepOf(b, number, [up] { PressKey(up ? Qt::Key_Up : Qt::Key_Down); });
        InFrontOfTheOthers(b.box);
        ASSERT_EQ(ClickThroughWindow(b.box), b.box);
        const Step byArrow = StepOf(b, number, [&] { ClickThroughWindow(up ? b.up : b.down); });
        EXPECT_EQ(byKey.text, byArrow.text) << "typed " << number.toStdString();
        EXPECT_EQ(byKey.messages, byArrow.messages);
        const double stepped = NumberIn(QString::fromStdString(byArrow.text));
        if (up) {
          EXPECT_GT(stepped, number.toDouble()) << "the arrow steps up from the number the box shows";
        } else {
          EXPECT_LT(stepped, number.toDouble()) << "the arrow steps down from the number the box shows";
        }
      }
    }
  }

 private:
  struct Step {
    std::string text;                   // in the box afterwards
    std::vector<std::string> messages;  // shown on the way
  };
  Step StepOf(const ArrowBox& b, const QString& number, const std::function<void()>& press) {
    TypeOver(number);
    const size_t before = services_.messages.shown.size();
    press();
    Step s{b.box->text().toStdString(), {}};
    for (size_t i = before; i < services_.messages.shown.size(); ++i) s.messages.push_back(services_.messages.shown[i].text);
    return s;
  }
  TestServices& services_;
};

class SpinKeysTest : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1100, 760);
    InFront(top.get());
  }
  SpinKeys keys{services};
};

// The child windows of the sample project, and the dialogs that open over them.
TEST_F(SpinKeysTest, UpAndDownStepAsTheArrowsOfEveryBoxDo) {
  // Graph Settings over the chart in front: the boxes with arrows its chart shows.
  const auto graphSettings = [&](QDialog& d) {
    auto* g = qobject_cast<frmGraphAnnotate*>(&d);
    ASSERT_NE(g, nullptr) << d.objectName().toStdString();
    InFront(g);
    std::vector<ArrowBox> boxes;
    for (auto& c : g->axis)
      for (ArrowBox b : {ArrowBox{c.txtMajor, c.updMajorUp, c.updMajorDown},
                         ArrowBox{c.txtMinor, c.updMinorUp, c.updMinorDown},
                         ArrowBox{c.txtDecimals, c.updDecimalsUp, c.updDecimalsDown}})
        if (b.box && Reachable(b.box, g)) boxes.push_back(b);
    for (ArrowBox b : {ArrowBox{g->txtNumberofBars, g->updNumberofBarsUp, g->updNumberofBarsDown},
                       ArrowBox{g->txtSymbolSize, g->updSymbolSizeUp, g->updSymbolSizeDown},
                       ArrowBox{g->txtSurfaceWireframeWeave, g->updSurfaceWireframeWeaveUp, g->updSurfaceWireframeWeaveDown},
                       ArrowBox{g->txtNumberOfContours, g->updNumberOfContoursUp, g->updNumberOfContoursDown}})
      if (Reachable(b.box, g)) boxes.push_back(b);
    keys.Expect(g, boxes);
    ClickThroughWindow(g->cmdCancel);
  };

  {
    SCOPED_TRACE("Data Summary");
    auto* w = static_cast<frmMain*>(ShownByCommand("ID_SummaryStatisticsZ"));
    ASSERT_NE(w, nullptr);
    ClickMark(w->optZTransform[kTransformSqrt]);
    keys.Expect(w, {{w->txtZTransformOffset, w->updUp, w->updDown}});
  }
  {
    SCOPED_TRACE("variogram window");
    auto* w = static_cast<frmAutocor*>(ShownByCommand("ID_VariogramZ"));
    ASSERT_NE(w, nullptr);
    keys.Expect(w, {{w->txtActiveLag, w->updActiveLagUp, w->updActiveLagDown},
                    {w->txtActiveStep, w->updActiveStepUp, w->updActiveStepDown},
                    {w->txtSemAxis, w->updSemAxisUp, w->updSemAxisDown},
                    {w->txtSemAxisTolerance, w->updSemAxisToleranceUp, w->updSemAxisToleranceDown}},
                [](QLineEdit* box) { return box->objectName() == "txtActiveLag" ? QString("90") : QString(); });
  }
  {
    SCOPED_TRACE("anisotropy map");
    frmAnisoMap* w = OpenAzimuthOfZ(*top);
    ASSERT_NE(w, nullptr);
    keys.Expect(w, {{w->txtAzimuth, w->updAzimuthUp, w->updAzimuthDown}});
  }
  {
    SCOPED_TRACE("variance cloud");
    frmCloud* w = OpenCloudOfZ(*top);
    ASSERT_NE(w, nullptr);
    keys.Expect(w, {{w->txtCloudLag, w->updCloudLagUp, w->updCloudLagDown}},
                [](QLineEdit*) { return QString("3"); });
  }
  {
    SCOPED_TRACE("posting window and its dialogs");
    auto* w = static_cast<frmPosting*>(ShownByCommand("ID_QuantilesZ"));
    ASSERT_NE(w, nullptr);
    keys.Expect(w, {{w->txtNumberOfBreaks, w->updUp, w->updDown}}, [](QLineEdit*) { return QString("4"); });
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      auto* p = qobject_cast<frmPostingIntervals*>(&d);
      ASSERT_NE(p, nullptr) << d.objectName().toStdString();
      InFront(p);
      std::vector<ArrowBox> sizes;
      for (size_t i = 0; i < p->txtSize.size(); ++i)
        if (p->txtSize[i] && Reachable(p->txtSize[i], p)) sizes.push_back({p->txtSize[i], p->updSizeUp[i], p->updSizeDown[i]});
      EXPECT_FALSE(sizes.empty());
      keys.Expect(p, sizes);
      ClickThroughWindow(p->cmdCancel);
    });
    ClickOn(w->cmdDefine);
    LetEventsRun();
    answers.ThenDrive(graphSettings);
    w->ShowWindow();
    LetEventsRun();
    top->ExecuteToolCommand("ID_EditGraph");
    LetEventsRun();
    EXPECT_EQ(answers.remaining(), 0);
  }
  {
    SCOPED_TRACE("Preferences");
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      auto* p = qobject_cast<frmPreferences*>(&d);
      ASSERT_NE(p, nullptr) << d.objectName().toStdString();
      InFront(p);
      std::vector<ArrowBox> boxes;
      for (auto& f : p->format) {
        if (!f.opt[1]->isChecked()) ClickMark(f.opt[1]);
        boxes.push_back({f.txt, f.up, f.down});
      }
      for (auto* b : {&p->wsDataDecimals, &p->activeLagPercent, &p->nLagIntervals, &p->nSubsamples, &p->nSimulations})
        boxes.push_back({b->txt, b->up, b->down});
      keys.Expect(p, boxes, [](QLineEdit* box) {
        // A number format's decimals, a count, a percentage, a number of subsamples (in
        // thousands).
        const QString name = box->objectName();
        return name == "txtActiveLagPercent" ? QString("40") : name == "txtNSubsamples" ? QString("5000") : QString("4");
      });
      ClickThroughWindow(p->cmdCancel);
    });
    top->ExecuteToolCommand("ID_Preferences");
    LetEventsRun();
    EXPECT_EQ(answers.remaining(), 0);
  }
  {
    SCOPED_TRACE("map window");
    frmMap* w = OpenDrawn3dMap(*top, dir_ / "kriged.krg");
    ASSERT_NE(w, nullptr);
    keys.Expect(w, {{w->txtNumberOfContours, w->updNumberOfContours[0], w->updNumberOfContours[1]},
                    {w->txtSurfaceWireframeWeave, w->updSurfaceWireframeWeave[0], w->updSurfaceWireframeWeave[1]}});
    // Graph Settings over the map drawn in 3-d: its weave and contour count.
    frmMapGraphKL* image = frmMapGraphKL::Existing();
    ASSERT_TRUE(image && image->isShown());
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      graphSettings(d);
      auto* g = static_cast<frmGraphAnnotate*>(&d);
      EXPECT_TRUE(Reachable(g->txtSurfaceWireframeWeave, g) && Reachable(g->txtNumberOfContours, g));
    });
    image->ShowWindow();
    LetEventsRun();
    top->ExecuteToolCommand("ID_EditGraph");
    LetEventsRun();
    EXPECT_EQ(answers.remaining(), 0);
  }
  {
    SCOPED_TRACE("File Import Properties and Assign Fields");
    WithImportDialogs(
        *top, services,
        [&](frmDataImportProperties& props) {
          keys.Expect(&props, {{props.txtFixedNumber, props.updFixedNumberUp, props.updFixedNumberDown}},
                      [](QLineEdit*) { return QString("5"); });
          ClickThroughWindow(props.cmdCancel);
        },
        [&](frmDataImportWSAssign& assign) {
          std::vector<ArrowBox> boxes;
          for (size_t i = 0; i < assign.txt.size(); ++i)
            if (Reachable(assign.txt[i], &assign)) boxes.push_back({assign.txt[i], assign.updUp[i], assign.updDown[i]});
          EXPECT_GE(boxes.size(), 5u);
          keys.Expect(&assign, boxes);
          ClickThroughWindow(assign.cmdCancel);
        });
  }
  {
    SCOPED_TRACE("Assign Fields of a secondary data import");
    WithSecondaryAssign(*top, services, [&](frmDataImportWSAssignSecondary& assign) {
      std::vector<ArrowBox> boxes;
      for (size_t i = 0; i < assign.txt.size(); ++i)
        if (Reachable(assign.txt[i], &assign)) boxes.push_back({assign.txt[i], assign.updUp[i], assign.updDown[i]});
      EXPECT_GE(boxes.size(), 3u);
      keys.Expect(&assign, boxes);
      ClickThroughWindow(assign.cmdCancel);
    });
  }
}

// Every box of the interpolation window has its data with a covariate, its search and its
// cokriging too.
class SpinKeysCovariateTest : public CovariateSampleTest {
 protected:
  SpinKeys keys{services};
};

TEST_F(SpinKeysCovariateTest, UpAndDownStepAsTheArrowsOfTheInterpolationWindowDo) {
  auto* w = static_cast<frmKrig*>(ShownByCommand("ID_Krig"));
  ASSERT_NE(w, nullptr);
  auto box = [](QLineEdit* b, const SpinButtons& s) { return ArrowBox{b, s.up, s.down}; };
  // Simple kriging with a constant mean, round octant searches of their own for the covariate,
  // multigrid simulation: every box but those of the elliptical searches and the indicator
  // cutoff can be reached.
  ClickMark(w->optKrigType[1]);
  ClickMark(w->optKrigSimpleType[0]);
  if (w->chkSearchSameAsPrimary->isChecked()) ClickMark(w->chkSearchSameAsPrimary);
  for (auto& c : w->search) {
    ClickMark(c.optSearchShape[0]);
    if (!c.chkSearchOctant->isChecked()) ClickMark(c.chkSearchOctant);
  }
  if (!w->chkUseMultigrid->isChecked()) ClickMark(w->chkUseMultigrid);
  std::vector<ArrowBox> boxes = {
      box(w->txtSimpleKrigingMean, w->updSimpleKrigingMean),
      box(w->txtKrigDiscretizationGridX, w->updKrigDiscretizationGridX),
      box(w->txtKrigDiscretizationGridY, w->updKrigDiscretizationGridY),
      box(w->txtCoKrigDiscretizationGridX, w->updCoKrigDiscretizationGridX),
      box(w->txtCoKrigDiscretizationGridY, w->updCoKrigDiscretizationGridY),
      box(w->txtNSimulations, w->updNSimulations),
      box(w->txtNMultiGrids, w->updMultigrids),
      box(w->txtPower, w->updPower),
      box(w->txtSmoothing, w->updSmoothing),
  };
  std::vector<ArrowBox> elliptical;
  for (auto& c : w->search) {
    for (ArrowBox b : {box(c.txtMinNeighbors, c.updMinNeighbors), box(c.txtMaxNeighbors, c.updMaxNeighbors),
                       box(c.txtSearchRadius, c.updSearchRadius), box(c.txtSearchOctantMaximum, c.updSearchOctantMaximum)})
      boxes.push_back(b);
    for (ArrowBox b : {box(c.txtSearchRadiusLength, c.updSearchRadiusLength),
                       box(c.txtSearchRadiusWidth, c.updSearchRadiusWidth), box(c.txtSearchAngle, c.updSearchAngle)})
      elliptical.push_back(b);
  }
  const auto typed = [](QLineEdit* b) {
    const QString name = b->objectName();
    if (name.startsWith("txtMinNeighbors")) return QString("2");  // within the maximum
    if (name.startsWith("txtMaxNeighbors")) return QString("12");
    if (name == "txtSimpleKrigingMean" || name == "txtKrigCutoff") return QString("250");
    if (name.startsWith("txtSearchRadius")) return QString("40");
    return QString();
  };
  keys.Expect(w, boxes, typed);
  // Elliptical searches: their axes and angle.
  for (auto& c : w->search) ClickMark(c.optSearchShape[1]);
  keys.Expect(w, elliptical, typed, false);
  // Indicator kriging: its cutoff.
  ClickMark(w->optKrigType[0]);
  if (!w->chkKrigIndicator->isChecked()) ClickMark(w->chkKrigIndicator);
  keys.Expect(w, {box(w->txtKrigCutoff, w->updKrigCutoff)}, typed, false);
}

}  // namespace
}  // namespace zq::test
