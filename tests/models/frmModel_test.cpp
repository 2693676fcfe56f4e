// The variogram model windows as the program runs them: opened modally by the Model buttons
// of the autocorrelation windows, the nugget typed and the model curves of every loaded
// chart of the variable redrawn, the next kriging run using the edited model, sliders
// moved by keys, Autofit, Cancel and the close box, the anisotropic window of the cross
// variable, and the printed window image.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "../autocorrelation/autocor_window_fixture.h"
#include "core/number_format.h"
#include "core/status.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/run_driver.h"
#include "interpolation_window/frmKrig.h"
#include "models/frmModel.h"
#include "platform/chart_output.h"
#include "semivariance/model_functions.h"
#include "support/dialog_answers_qt.h"
#include "support/pointer_qt.h"
#include "support/slider_parts_qt.h"
#include "support/typing_qt.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq {
namespace {

// The pointer on a slider's handle where it is drawn now, through the dialog's platform window
// as the window system delivers it: pressed there, moved `moves` pixels along one after the
// other (none: a press that does not drag), and let go where it last was. Returns the control
// that has the keyboard then.
QWidget* PressHandle(QSlider* s, const std::vector<int>& moves = {}) {
  const QPoint handle = test::SliderPart(s, QStyle::SC_SliderHandle).center();
  QWidget* window = s->window();
  QWindow* platform = window->windowHandle();
  if (!platform) {
    ADD_FAILURE() << "the window of " << s->objectName().toStdString() << " is not shown";
    return nullptr;
  }
  const QPoint at = s->mapTo(window, handle);
  QTest::mouseMove(platform, at);
  QTest::mousePress(platform, Qt::LeftButton, Qt::NoModifier, at);
  test::LetEventsRun();
  QPoint last = at;
  for (int dx : moves) {
    last = at + QPoint(dx, 0);
    QTest::mouseMove(platform, last);
    test::LetEventsRun();
  }
  QTest::mouseRelease(platform, Qt::LeftButton, Qt::NoModifier, last);
  test::LetEventsRun();
  return QApplication::focusWidget();
}

using test::CurveAt;

class ModelWindowTest : public test::AutocorWindowTest {
 protected:
  void SetUp() override {
    AutocorWindowTest::SetUp();
    AutocorTargets().openModelWindow = registeredTargets.openModelWindow;
    QApplication::setActiveWindow(top.get());
  }
  void TearDown() override {
    delete frmKrig::Existing();
    EngineHooks() = InterpolationHooks{};
    RunHooks() = RunDriverHooks{};
    SetPrintDialogHook({});
    AutocorWindowTest::TearDown();
  }
  // The sample's variogram of Z calculated by a click on Calculate, with its model fitted.
  frmAutocor* CalculatedByClick() {
    LoadWalker();
    frmAutocor* w = OpenWindow();
    test::ClickOn(w->cmdCalculate);
    Settle();
    EXPECT_TRUE(State().semModelIsoZ.fitted);
    return w;
  }
  // The model window shown in front, and its model's row in the tables (0-based).
  static frmModel* ModelInFront(QDialog& d, int& modelRow) {
    auto* m = qobject_cast<frmModel*>(&d);
    if (!m) return nullptr;
    test::InFront(m);
    modelRow = m->editor().workingModel.modelType - 1;
    return m;
  }
  // Runs `look` in the isotropic, then the anisotropic model window of Z, opened by its button
  // on `w` and closed by its Exit, with the window's model and that model's row (0-based).
  void InEachModelWindow(frmAutocor* w,
                         const std::function<void(frmModel&, const VariogramModel&, int)>& look) {
    for (const bool aniso : {false, true}) {
      SCOPED_TRACE(aniso ? "anisotropic" : "isotropic");
      const VariogramModel& model = aniso ? State().semModelAnisoZ : State().semModelIsoZ;
      answers.ThenDrive([&](QDialog& d) {
        int i = -1;
        frmModel* m = ModelInFront(d, i);
        ASSERT_NE(m, nullptr);
        ASSERT_GE(i, 0);
        look(*m, model, i);
        test::ClickOn(m->cmdExit);
      });
      test::ClickOn(aniso ? w->cmdAnisoModel : w->cmdIsoModel);
      EXPECT_EQ(answers.remaining(), 0);
    }
  }
  test::DialogAnswers answers;
};

TEST_F(ModelWindowTest, NuggetEditedRedrawsTheChartsAndReachesKriging) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  w->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  w->IsoExpandButton(1)->click();
  Settle();
  frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
  ASSERT_NE(g, nullptr);
  // The interpolation window open, and a cross-validation run with the fitted model.
  top->ExecuteToolCommand("ID_Krig");
  frmKrig* k = frmKrig::Existing();
  ASSERT_NE(k, nullptr);
  int interpolationRefreshes = 0;
  AppendHook(EngineHooks().loadKrigingWindow, [&] { ++interpolationRefreshes; });
  k->cmdValidate->click();
  const double fittedR2 = State().xvalRegression.r2;
  ASSERT_NE(fittedR2, missingMarker);
  w->ShowWindow();

  const VariogramModel fitted = State().semModelIsoZ;
  const int t = fitted.modelType;
  ASSERT_GE(t, 1);
  const double newNugget = std::round(fitted.sill[t - 1] * 0.5);
  answers.ThenDrive([&](QDialog& d) {
    auto* m = qobject_cast<frmModel*>(&d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->objectName(), "frmModelIso");
    EXPECT_EQ(m->property("helpContextId").toInt(), 188);
    EXPECT_EQ(m->windowTitle(), "Isotropic Variogram Model (V)");
    EXPECT_EQ(m->boxModel->currentText().toStdString(), ModelTypeName(t));
    const std::string values = m->editor().valueFormat, distances = m->editor().distanceFormat;
    EXPECT_EQ(values, AddFormatTwoDecimals(State().preferences.fmtZSVarOriginal));
    EXPECT_EQ(m->txtNugget->text().toStdString(), FormatNumber(fitted.nugget[t - 1], values));
    EXPECT_EQ(m->txtRangeMajor->text().toStdString(), FormatNumber(fitted.effectiveRange[t - 1], distances));
    EXPECT_EQ(m->lblR2ThisFit->text().toStdString(), FormatNumber(fitted.r2[t - 1], "0.000"));
    EXPECT_TRUE(m->cmdPrint->isEnabled());
    test::SaveScreenshot(m, "model_window_isotropic_z");
    // Every caption shows whole: no ink in its label's last column of pixels (a cut letter).
    for (QLabel* l : m->findChildren<QLabel*>()) {
      if (!l->buddy()) continue;
      const QImage img = l->grab().toImage();
      int inkInLastColumn = 0;
      for (int y = 0; y < img.height(); ++y) inkInLastColumn += qGray(img.pixel(img.width() - 1, y)) < 160;
      EXPECT_EQ(inkInLastColumn, 0) << l->text().toStdString();
    }

    test::InFront(m);
    test::Type(m->txtNugget, QString::number(newNugget));
    EXPECT_EQ(m->txtNugget->text().toStdString(), FormatNumber(newNugget, values));
    // The variable's model follows at once, consistent: C is the sill less the nugget.
    const VariogramModel& now = State().semModelIsoZ;
    EXPECT_DOUBLE_EQ(now.nugget[t - 1], newNugget);
    EXPECT_DOUBLE_EQ(now.partialSill[t - 1], now.sill[t - 1] - newNugget);
    EXPECT_NE(now.rss[t - 1], fitted.rss[t - 1]);
    EXPECT_EQ(m->lblR2ThisFit->text().toStdString(), FormatNumber(now.r2[t - 1], "0.000"));
    m->cmdExit->click();
  });
  w->cmdIsoModel->click();
  EXPECT_EQ(answers.remaining(), 0);

  // Every loaded chart of Z that shows the isotropic model draws the new one.
  const VariogramModel& m = State().semModelIsoZ;
  const double h = 0.4 * State().semLagSettingsZ.activeLag;
  const double expected = ModelSemivariance(t, newNugget, m.partialSill[t - 1], m.majorRange[t - 1], h);
  EXPECT_NEAR(CurveAt(w->ChartOf(1, -1)->Chart().series[2], h), expected, 1e-6 * expected);
  EXPECT_NEAR(CurveAt(g->ChartOf(-1)->Chart().series[2], h), expected, 1e-6 * expected);
  EXPECT_NE(w->ChartOf(1, -1)->Chart().footer.text.find("Co = " + FormatNumber(newNugget, "#0.00")),
            std::string::npos);
  EXPECT_GE(interpolationRefreshes, 1);

  // The next kriging run takes the edited model.
  k->cmdValidate->click();
  EXPECT_DOUBLE_EQ(State().krgModelIsoZ.nugget[t - 1], newNugget);
  EXPECT_NE(State().xvalRegression.r2, fittedR2);
}

TEST_F(ModelWindowTest, SlidersAutofitAndCancel) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  w->cmdCalculate->click();
  Settle();
  const VariogramModel fitted = State().semModelIsoZ;
  const int t = fitted.modelType;

  answers.ThenDrive([&](QDialog& d) {
    auto* m = qobject_cast<frmModel*>(&d);
    test::InFront(m);
    // A key on the range slider settles it one step on: the box and the model follow.
    QSlider* s = m->sldRangeMajor;
    const int before = s->value();
    const double scale = m->editor().rangeMajorScale[t - 1];
    ASSERT_EQ(PressHandle(s), s);
    ASSERT_EQ(s->value(), before);
    EXPECT_EQ(test::PressKey(Qt::Key_PageUp), s);
    const double settled = (before + 10) * 0.001 * scale;
    EXPECT_EQ(m->txtRangeMajor->text().toStdString(), FormatNumber(settled, m->editor().distanceFormat));
    EXPECT_NEAR(State().semModelIsoZ.effectiveRange[t - 1], settled, 1e-4);
    EXPECT_NEAR(State().semModelIsoZ.majorRange[t - 1],
                RangeOfEffectiveRange(t, State().semModelIsoZ.effectiveRange[t - 1]), 1e-9);
    EXPECT_FALSE(m->SliderTip(ModelParameter::RangeMajor).isEmpty());
    // Another type, chosen in the dropped-down list; then Autofit brings back the fit's own choice.
    test::ChooseInList(m->boxModel, 0);
    EXPECT_EQ(m->editor().workingModel.modelType, 1);
    test::ClickThroughWindow(m->cmdRefit);
    EXPECT_EQ(m->editor().workingModel.modelType, t);
    EXPECT_EQ(m->boxModel->currentText().toStdString(), ModelTypeName(t));
    // The type chosen from the keyboard: the arrow keys in the list that has the keyboard.
    ASSERT_EQ(test::TabTo(m->boxModel), m->boxModel);
    test::PressKey(m->boxModel->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(m->editor().workingModel.modelType, t);
    EXPECT_EQ(m->boxModel->currentText().toStdString(), ModelTypeName(m->editor().workingModel.modelType));
    test::ClickThroughWindow(m->cmdRefit);
    ASSERT_EQ(m->editor().workingModel.modelType, t);
    // The sill dragged below the nugget stops at it.
    m->SliderMoved(ModelParameter::Sill, 0, false);
    EXPECT_EQ(m->txtSill->text().toStdString(),
              FormatNumber(std::max(m->editor().workingModel.nugget[t - 1],
                                    0.0001 * m->editor().workingGraphDetails.yAxis.axisMax),
                           m->editor().valueFormat));
    // A text that is no number: the box's own text comes back, no message, nothing changed.
    const QString nuggetText = m->txtNugget->text();
    const size_t messages = services.messages.shown.size();
    test::Type(m->txtNugget, "-");
    EXPECT_EQ(m->txtNugget->text(), nuggetText);
    EXPECT_EQ(services.messages.shown.size(), messages);
    test::Type(m->txtSill, "1");  // below the nugget: the sill becomes the nugget
    EXPECT_DOUBLE_EQ(State().semModelIsoZ.partialSill[t - 1], 0);
    EXPECT_EQ(m->lblSillProportionThisFit->text(), "0.000");
    // The close box is Cancel: the model as it was found.
    test::ClickCloseBox(m);
  });
  w->cmdIsoModel->click();
  const VariogramModel& after = State().semModelIsoZ;
  EXPECT_EQ(after.modelType, fitted.modelType);
  EXPECT_EQ(after.nugget, fitted.nugget);
  EXPECT_EQ(after.sill, fitted.sill);
  EXPECT_EQ(after.effectiveRange, fitted.effectiveRange);
  EXPECT_EQ(after.bestFit, fitted.bestFit);
  EXPECT_NEAR(after.rss[t - 1], fitted.rss[t - 1], 1e-9 * std::fabs(fitted.rss[t - 1]));
}

// A press on a slider's handle that does not move it sets nothing: a value typed into the box
// stays to the last digit, and the model is not refitted. Every slider of both windows.
TEST_F(ModelWindowTest, APressOnAHandleThatMovesNothingChangesNothing) {
  frmAutocor* w = CalculatedByClick();
  ASSERT_TRUE(State().semModelIsoZ.fitted);
  InEachModelWindow(w, [&](frmModel& m, const VariogramModel& model, int i) {
    // Round values, which the positions of the sliders stand for only by chance.
    const std::pair<ModelParameter, double> typed[] = {
        {ModelParameter::Nugget, std::round(0.3 * model.sill[i])},
        {ModelParameter::Sill, std::round(1.02 * model.sill[i])},
        {ModelParameter::RangeMajor, std::round(1.02 * model.effectiveRange[i])},
        {ModelParameter::RangeMinor, std::round(0.98 * model.effectiveMinorRange[i])},
    };
    for (const auto& [p, value] : typed) {
      QSlider* s = m.Slider(p);
      if (!s) continue;
      SCOPED_TRACE(s->objectName().toStdString());
      test::Type(m.Box(p), QString::number(value), false);
      test::PressKey(Qt::Key_Return);
      const VariogramModel before = model;
      const QString shown = m.Box(p)->text();
      const int position = s->value();
      EXPECT_EQ(PressHandle(s), s);
      EXPECT_EQ(s->value(), position);
      EXPECT_EQ(m.Box(p)->text(), shown);
      EXPECT_TRUE(model == before);
      EXPECT_EQ(model.sill[i], before.sill[i]);
      EXPECT_EQ(model.nugget[i], before.nugget[i]);
      EXPECT_EQ(model.effectiveRange[i], before.effectiveRange[i]);
    }
    // Dragged and let go elsewhere: the model takes the new value.
    const double sill = model.sill[i];
    PressHandle(m.sldSill, {-40});
    EXPECT_LT(model.sill[i], sill);
    EXPECT_EQ(m.txtSill->text().toStdString(), FormatNumber(model.sill[i], m.editor().valueFormat));
  });
}

// A value typed into a slider's box and not yet taken (the box still has the keyboard) is taken
// when the user goes from the box to its slider by a press on the handle: the press leaves the
// box, and the entry moves the handle to the typed value's place, away from under the pointer
// or a little. The press, aimed at the handle as it stood, takes hold of the handle where the
// entry put it: alone, or dragged back to the press point, it sets nothing more (it counted as
// a page step beside the handle that had jumped away: Range 40 became 41.14; a drag let go
// where it was pressed, 47.74); a real drag moves the value from the typed one, however little
// the entry moved the handle (the first drag after 37.5 typed over 36.96 changed nothing). The
// same drag after the box was left with Tab. Every slider of both windows.
TEST_F(ModelWindowTest, ASliderPressedFromItsTypedBoxKeepsTheTypedValue) {
  frmAutocor* w = CalculatedByClick();
  ASSERT_TRUE(State().semModelIsoZ.fitted);
  InEachModelWindow(w, [&](frmModel& m, const VariogramModel& model, int i) {
    auto valueOf = [&](ModelParameter p) {
      switch (p) {
        case ModelParameter::Nugget: return model.nugget[i];
        case ModelParameter::Sill: return model.sill[i];
        case ModelParameter::RangeMajor: return model.effectiveRange[i];
        case ModelParameter::RangeMinor: return model.effectiveMinorRange[i];
      }
      return 0.0;
    };
    // Values typed as a fraction of a parameter's value as it stands then, each within the
    // bounds the others leave it: far from the parameter's own, so that the handle moves well
    // away from under the pointer, or a little, so that it moves a few positions. The drag goes
    // the pixels of `moves` one after the other; one that ends away from the press point moves
    // the value in its direction.
    struct Case {
      ModelParameter p;
      const char* how;
      std::vector<int> moves;
      ModelParameter of;
      double fraction;
      bool tab = false;  // the box left with Tab before the press
    };
    const Case cases[] = {
        {ModelParameter::Nugget, "pressed", {}, ModelParameter::Sill, 0.5},
        {ModelParameter::Nugget, "dragged back", {12, 30, 12, 0}, ModelParameter::Sill, 0.2},
        {ModelParameter::Nugget, "dragged", {-6, -25}, ModelParameter::Sill, 0.3},
        {ModelParameter::Nugget, "a little, dragged", {-25}, ModelParameter::Nugget, 1.02},
        {ModelParameter::Sill, "pressed", {}, ModelParameter::Sill, 0.8},
        {ModelParameter::Sill, "dragged back", {-12, -30, -12, 0}, ModelParameter::Sill, 1.5},
        {ModelParameter::Sill, "dragged", {6, 25}, ModelParameter::Sill, 0.7},
        {ModelParameter::Sill, "a little, dragged", {25}, ModelParameter::Sill, 1.02},
        {ModelParameter::RangeMajor, "pressed", {}, ModelParameter::RangeMajor, 1.8},
        {ModelParameter::RangeMajor, "dragged back", {12, 30, 12, 0}, ModelParameter::RangeMajor, 0.6},
        {ModelParameter::RangeMajor, "dragged", {6, 25}, ModelParameter::RangeMajor, 0.8},
        {ModelParameter::RangeMajor, "a little, dragged", {25}, ModelParameter::RangeMajor, 1.04},
        {ModelParameter::RangeMajor, "left with Tab, dragged", {25}, ModelParameter::RangeMajor, 1.04, true},
        {ModelParameter::RangeMinor, "pressed", {}, ModelParameter::RangeMajor, 0.9},
        {ModelParameter::RangeMinor, "dragged back", {12, 30, 12, 0}, ModelParameter::RangeMinor, 0.3},
        {ModelParameter::RangeMinor, "dragged", {-6, -25}, ModelParameter::RangeMinor, 2.5},
        {ModelParameter::RangeMinor, "a little, dragged", {-25}, ModelParameter::RangeMinor, 0.98},
        {ModelParameter::RangeMinor, "left with Tab, dragged", {-25}, ModelParameter::RangeMinor, 0.98, true},
    };
    for (const Case& c : cases) {
      QSlider* s = m.Slider(c.p);
      if (!s) continue;
      const double typed = std::round(c.fraction * valueOf(c.of));
      SCOPED_TRACE(s->objectName().toStdString() + ", " + c.how + ", typed " + std::to_string(typed));
      const int before = s->value();
      test::Type(m.Box(c.p), QString::number(typed), c.tab);
      if (c.tab) {
        ASSERT_EQ(QApplication::focusWidget(), s);
      } else {
        ASSERT_EQ(QApplication::focusWidget(), m.Box(c.p));
        ASSERT_EQ(s->value(), before) << "the box still holds the entry";
      }
      EXPECT_EQ(PressHandle(s, c.moves), s) << "the press gives the slider the keyboard";
      const int dragged = c.moves.empty() ? 0 : c.moves.back();
      if (dragged == 0) EXPECT_EQ(valueOf(c.p), typed);
      else if (dragged > 0) EXPECT_GT(valueOf(c.p), typed);
      else EXPECT_LT(valueOf(c.p), typed);
      EXPECT_EQ(m.Box(c.p)->text().toStdString(), m.editor().BoxText(c.p));
      if (dragged == 0 && (c.fraction < 0.95 || c.fraction > 1.05)) {
        EXPECT_GT(std::abs(s->value() - before), 50) << "the handle moved away from the pointer";
      }
    }
  });
}

// The anisotropic fits of Walker Lake's V, U (as the covariate Z2) and V x U keep the major
// range at least the minor one in every fitted type, so the window's own rule (the major
// effective range never below the minor) finds nothing to change: OK leaves the model as
// fitted, and a longer major range is taken as typed. (U's gaussian fit had a major range of
// 472 and a minor one of 2934; the first range entry lifted the major range to 2934.)
TEST_F(ModelWindowTest, AnisotropicFitsKeepTheMajorRangeAtLeastTheMinor) {
  LoadWalkerCovariate();
  const struct {
    const char* tool;
    AnalysisVariable v;
    const VariogramModel* model;
  } variables[] = {{"ID_VariogramZ", AnalysisVariable::Z, &State().semModelAnisoZ},
                   {"ID_VariogramZ2", AnalysisVariable::Z2, &State().semModelAnisoZ2},
                   {"ID_VariogramX", AnalysisVariable::X, &State().semModelAnisoX}};
  for (const auto& v : variables) {
    SCOPED_TRACE(v.tool);
    top->ExecuteToolCommand(v.tool);
    Settle();
    frmAutocor* w = frmAutocor::Existing(v.v);
    ASSERT_NE(w, nullptr);
    w->cmdCalculate->click();
    Settle();
    ASSERT_TRUE(v.model->fitted);
    for (int t : {kModelLinear, kModelSpherical, kModelExponential, kModelGaussian}) {
      SCOPED_TRACE(ModelTypeName(t));
      EXPECT_GE(v.model->majorRange[t - 1], v.model->minorRange[t - 1]);
      EXPECT_GE(v.model->effectiveRange[t - 1], v.model->effectiveMinorRange[t - 1]);
    }
    EXPECT_GE(v.model->bestFit.effectiveRange, v.model->bestFit.effectiveMinorRange);
  }

  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z2);
  const VariogramModel fitted = State().semModelAnisoZ2;
  const int t = fitted.modelType;
  ASSERT_GE(t, 1);
  std::string distanceFormat;
  answers.ThenDrive([&](QDialog& d) {
    auto* m = qobject_cast<frmModel*>(&d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->objectName(), "frmModelAniso");
    distanceFormat = m->editor().distanceFormat;
    m->cmdExit->click();
  });
  w->cmdAnisoModel->click();
  // OK unchanged: the model as fitted, to the digits the window shows.
  const VariogramModel& after = State().semModelAnisoZ2;
  EXPECT_EQ(after.modelType, t);
  EXPECT_EQ(after.bestFit, fitted.bestFit);
  for (auto field : {&VariogramModel::effectiveRange, &VariogramModel::effectiveMinorRange}) {
    EXPECT_EQ(FormatNumber((after.*field)[t - 1], distanceFormat), FormatNumber((fitted.*field)[t - 1], distanceFormat));
  }
  EXPECT_GE(after.effectiveRange[t - 1], after.effectiveMinorRange[t - 1]);
  EXPECT_NEAR(after.r2[t - 1], fitted.r2[t - 1], 1e-9);

  // A major range typed a little longer is taken as typed; the minor one stays.
  answers.ThenDrive([&](QDialog& d) {
    auto* m = qobject_cast<frmModel*>(&d);
    ASSERT_NE(m, nullptr);
    test::InFront(m);
    const VariogramModel& now = State().semModelAnisoZ2;
    const double minor = now.effectiveMinorRange[t - 1];
    const double longer = now.effectiveRange[t - 1] + 1;
    test::Type(m->txtRangeMajor, QString::fromStdString(FormatGeneral(longer)));
    EXPECT_EQ(m->txtRangeMajor->text().toStdString(), FormatNumber(longer, distanceFormat));
    EXPECT_DOUBLE_EQ(now.effectiveRange[t - 1], longer);
    EXPECT_DOUBLE_EQ(now.effectiveMinorRange[t - 1], minor);
    // One metre more barely changes the fit (the window's rule lifting the major range to the
    // minor one took U's r2 from 0.143 to -0.085).
    EXPECT_NEAR(now.r2[t - 1], fitted.r2[t - 1], 0.01);
    m->cmdCancel->click();
  });
  w->cmdAnisoModel->click();
}

// A range typed in the isotropic model window is kept as typed, however small: the box shows
// it in the window's number format, or in full where that format would show it as zero (read
// back as zero, the display put the smallest range in its place); Exit keeps it.
TEST_F(ModelWindowTest, ARangeTypedInTheIsotropicWindowIsKeptAsTyped) {
  frmAutocor* w = CalculatedByClick();
  const struct {
    const char* typed;
    double value;
  } cases[] = {{"0.00003", 0.00003}, {"0.004", 0.004}, {"250", 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    int i = -1;
    std::string shown, distanceFormat;
    answers.ThenDrive([&](QDialog& d) {
      frmModel* m = ModelInFront(d, i);
      ASSERT_NE(m, nullptr);
      ASSERT_GE(i, 0);
      distanceFormat = m->editor().distanceFormat;
      ASSERT_EQ(test::ClickThroughWindow(m->txtRangeMajor), m->txtRangeMajor);
      test::SelectAllText();
      test::TypeKeys(c.typed);
      test::PressTab();
      shown = m->txtRangeMajor->text().toStdString();
      EXPECT_EQ(State().semModelIsoZ.effectiveRange[i], c.value);
      test::ClickThroughWindow(m->cmdExit);
    });
    test::ClickThroughWindow(w->cmdIsoModel);
    EXPECT_EQ(answers.remaining(), 0);
    ASSERT_GE(i, 0);
    EXPECT_EQ(State().semModelIsoZ.effectiveRange[i], c.value);
    const std::string formatted = FormatNumber(c.value, distanceFormat);
    EXPECT_EQ(shown, c.value < 0.0001 ? FormatGeneral(c.value) : formatted) << distanceFormat;
  }
}

TEST_F(ModelWindowTest, HintsFollowThePointer) {
  LoadWalker();
  frmAutocor* w = OpenWindow();
  w->cmdCalculate->click();
  Settle();
  State().semLagSettingsZ.principalAxis = 300;
  answers.ThenDrive([&](QDialog& d) {
    auto* m = qobject_cast<frmModel*>(&d);
    test::InFront(m);
    // Buttons and labels track no mouse moves: the hint comes as the pointer enters them.
    const std::vector<std::pair<QWidget*, std::string>> hints = {
        {m->cmdExit, "Exit variogram model window with changes intact"},
        {m->cmdCancel, "Discard changes and close window"},
        {m->cmdRefit, "Automatically refit variogram models using best-fit regression analysis"},
        {m->cmdPrint, "Print model parameters (window image)"},
        {m->lblR2, "Regression coefficient for model fit"},
        {m->lblRSS, "Residual Sums of Squares for model fit"},
        {m->lblSillProportion, "Proportion of variance that is spatially dependent"},
        {m->txtNugget, "Nugget variance term (Co)"},
        {m->txtSill, "Sill (Co + C) parameter for variogram model"},
        {m->txtRangeMajor, "Effective range along the major or principal axis (300" + State().degreeMark + ")"},
        {m->txtRangeMinor, "Effective range along the minor or perpendicular axis (390" + State().degreeMark + ")"},
    };
    for (const auto& [control, hint] : hints) {
      services.status.current = "before";
      test::Hover(control);
      EXPECT_EQ(services.status.current, hint) << control->objectName().toStdString();
    }
    // The window's own background clears the line; none of it while busy.
    test::Hover(m, test::BackgroundPoint(m));
    EXPECT_EQ(services.status.current, "");
    SetBusy(true);
    test::Hover(m->cmdRefit);
    EXPECT_EQ(services.status.current, "");
    SetBusy(false);
    m->cmdExit->click();
  });
  w->cmdAnisoModel->click();
}

TEST_F(ModelWindowTest, AnisotropicWindowOfTheCrossVariable) {
  LoadWalkerCovariate();
  State().semLagSettingsX.principalAxis = 300;
  top->ExecuteToolCommand("ID_VariogramX");
  Settle();
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::X);
  ASSERT_NE(w, nullptr);
  w->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(w->cmdAnisoModel->isEnabled());
  const bool negative = State().semCrossNegative;
  const VariogramModel fitted = State().semModelAnisoX;
  const int t = fitted.modelType;
  ASSERT_GE(t, 1);
  const std::string deg = State().degreeMark;
  const std::string pdf = ::testing::TempDir() + "model_window.pdf";
  std::filesystem::remove(pdf);
  SetPrintDialogHook([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });

  answers.ThenDrive([&](QDialog& d) {
    auto* m = qobject_cast<frmModel*>(&d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->objectName(), "frmModelAniso");
    EXPECT_EQ(m->property("helpContextId").toInt(), 189);
    EXPECT_EQ(m->windowTitle(), "Anisotropic Variogram Model - Cross Variate (V x U)");
    test::InFront(m);
    EXPECT_EQ(m->sldRangeMinor->toolTip().toStdString(), " Adjust range for minor or perpendicular axis (390" + deg + ")");
    EXPECT_EQ(m->txtRangeMajor->toolTip().toStdString(), " Enter range for major or principal axis (300" + deg + ")");
    ASSERT_NE(m->txtRangeMinor, nullptr);
    EXPECT_EQ(m->txtRangeMinor->text().toStdString(),
              FormatNumber(fitted.effectiveMinorRange[t - 1], m->editor().distanceFormat));
    test::SaveScreenshot(m, "model_window_anisotropic_x");
    // The minor range above the major one stops at it; the four directional charts follow.
    const double major = m->editor().workingModel.effectiveRange[t - 1];
    test::Type(m->txtRangeMinor, QString::number(major * 2));
    EXPECT_DOUBLE_EQ(State().semModelAnisoX.effectiveMinorRange[t - 1], State().semModelAnisoX.effectiveRange[t - 1]);
    EXPECT_DOUBLE_EQ(State().semModelAnisoX.minorRange[t - 1], State().semModelAnisoX.majorRange[t - 1]);
    const chart::Series& c45 = w->ChartOf(1, 45)->Chart().series[2];
    const VariogramModel& now = State().semModelAnisoX;
    const double h = 0.5 * State().semLagSettingsX.activeLag;
    const double g = ModelSemivariance(t, now.nugget[t - 1], now.partialSill[t - 1], now.majorRange[t - 1], h);
    EXPECT_NEAR(CurveAt(c45, h), g, 1e-6 * std::fabs(g));
    m->cmdPrint->click();
    m->cmdCancel->click();
  });
  w->cmdAnisoModel->click();
  EXPECT_EQ(State().semModelAnisoX.effectiveMinorRange, fitted.effectiveMinorRange);
  EXPECT_EQ(State().semCrossNegative, negative);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);

  // The model window of Z2 leaves the cross variable's sign alone.
  State().semCrossNegative = true;
  frmAutocor::ShowOnTab(AnalysisVariable::Z2, 1);
  frmAutocor* z2 = frmAutocor::Existing(AnalysisVariable::Z2);
  z2->cmdCalculate->click();
  Settle();
  answers.ThenDrive([](QDialog& d) { qobject_cast<frmModel*>(&d)->cmdExit->click(); });
  z2->cmdIsoModel->click();
  EXPECT_TRUE(State().semCrossNegative);
}

}  // namespace
}  // namespace zq
