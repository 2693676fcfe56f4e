// The variogram model windows without their controls: the working copy of one variable's
// isotropic or anisotropic model, its publication as the variable's model, the goodness of
// fit of the selected type, what the boxes, labels and sliders show, and the rules of the
// model box, the sliders, the parameter boxes, Autofit, OK and Cancel. The window
// (frmModel) shows what Display returns and hands every control event to these rules.
//
// The boxes show the effective ranges; the range parameters follow from them by the model
// type, and after every display and edit the partial sill is the sill less the nugget, so
// the charts and the interpolation engines always see one consistent model.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/graph_records.h"
#include "semivariance/semivariance_state.h"

namespace zq {

enum class ModelParameter { Nugget = 0, Sill = 1, RangeMajor = 2, RangeMinor = 3 };

// "Linear", "Spherical", "Exponential", "Gaussian" for the types 1, 3, 4, 5; "" otherwise.
const char* ModelTypeName(int modelType);
// The model box's list index of a type (0 linear, 1 spherical, 2 exponential, 3 gaussian),
// -1 for any other; and back (0 for an index outside 0..3).
int ModelListIndex(int modelType);
int ModelTypeOfListIndex(int index);
// The range parameter of an effective range: a third of it for the exponential model, a
// square root of 3 of it for the gaussian one, the effective range itself for every other.
double RangeOfEffectiveRange(int modelType, double effectiveRange);

// What a slider shows: its position (0..1000) and the text of its tip ("50.5%"). A position
// that cannot be computed (a full scale of 0) shows the slider empty: position 0, no tip.
struct ModelSliderView {
  int position = 0;
  std::string tip;
};

// What one display puts on the window. An empty optional leaves that control as it is.
struct ModelView {
  bool fitted = false;
  std::optional<int> listIndex;  // the model box's selection (-1: none)
  std::array<std::optional<std::string>, 4> boxes;  // nugget, sill, range (major), minor range
  std::optional<std::string> r2, rss, proportion, modelName;              // "This Fit"
  std::optional<std::string> autoR2, autoRss, autoProportion, autoModelName;  // "AutoFit"
  bool blankTitles = false;  // the titles "r2:", "Residual SS:", "Proportion ..." emptied
  bool printEnabled = false;
  std::array<std::optional<ModelSliderView>, 4> sliders;
};

// What a slider shows while it is dragged.
struct ModelScrollView {
  std::string boxText;
  std::optional<int> heldPosition;  // the slider moved back to a bound
  std::string tip;                  // whole percents ("50%")
};

class ModelEditor {
 public:
  struct Hooks {
    // Redraws the variogram charts of the variable that show this model (the isotropic chart,
    // or the four directional ones), on its autocorrelation window and its expanded variogram
    // window when loaded. Empty: the charts' records are drawn without a window.
    std::function<void(AnalysisVariable v, bool anisotropic)> redrawCharts;
    // Refills the interpolation window when it is shown.
    std::function<void()> refreshInterpolationWindow;
  };

  ModelEditor(AnalysisVariable v, bool anisotropic, Hooks hooks = {});

  AnalysisVariable variable() const { return variable_; }
  bool anisotropic() const { return anisotropic_; }
  // While the cross variable's variogram runs below zero: nugget and sill are 0 or less and
  // every bound is mirrored. Always false for Z and Z2.
  bool crossNegative() const { return crossNegative_; }

  // The window's load: the working copies of the variable's model and chart record, Cancel's
  // copy, the number formats and the slider scales; then the first display (no recompute).
  ModelView Load();
  // Publishes the working model as the variable's model, recomputes the goodness of fit of
  // the selected type when `recompute` (and the variable's semivariance is calculated),
  // rounds the shown parameters to their boxes, sets the slider scales and, with
  // `recompute`, redraws the charts and refreshes the interpolation window.
  ModelView Display(bool recompute);

  // The model box: the type of a list index. A display when the type changed.
  std::optional<ModelView> SelectType(int listIndex);
  // Autofit: the variable's fit of the window's kind replaces the working model.
  ModelView Autofit();
  // OK: the working model and chart record become the variable's.
  void Ok();
  // Cancel: the model as loaded, displayed and published again; the interpolation window
  // refreshed.
  ModelView Cancel();

  // A slider dragged to a position: the box text, the position held at a bound, the tip.
  std::optional<ModelScrollView> Scroll(ModelParameter p, int position) const;
  // A slider settled: the box's text taken into the model. `boxOut` is what the box shows
  // then. A display when the value changed.
  std::optional<ModelView> Settle(ModelParameter p, const std::string& boxText, std::string& boxOut);

  // A box left with a number typed: the parameter after its rule, `boxOut` what the box
  // shows. False (nothing changed) while the model has no type. A display when the value
  // changed.
  struct EntryOutcome {
    bool typeKnown = false;
    std::string boxText;
    std::optional<ModelView> view;
  };
  EntryOutcome Enter(ModelParameter p, double entry);
  // The stored value of a box as it shows it, and at full precision (what it shows while
  // edited); empty while the model has no type.
  std::string BoxText(ModelParameter p) const;
  std::string FullText(ModelParameter p) const;

  // The principal axis of the variable (the anisotropic window's tips and hints).
  double PrincipalAxis() const;

  // Window-level state, readable for the window and tests.
  VariogramModel workingModel;
  GraphDetails workingGraphDetails;
  VariogramModel savedModel;
  std::string valueFormat, distanceFormat;
  ModelSlots nuggetScale{}, nuggetScaleNegative{}, sillScale{}, sillLimit{}, rangeMajorScale{},
      rangeMinorScale{};
  double rangeMajorMinimum = 0, rangeMinorMinimum = 0;

 private:
  int Type() const;  // the selected type, 0 when outside 1..10
  double& Value(ModelParameter p, int t);
  double ValueOf(ModelParameter p, int t) const;
  double ScaleOf(ModelParameter p, int t) const;
  const std::string& FormatOf(ModelParameter p) const;
  std::string SillText(double sill) const;
  std::string RangeText(double effectiveRange) const;
  // A parameter as its box shows it: its number format, with the sill's and the range's
  // exceptions.
  std::string ShownText(ModelParameter p, double value) const;
  bool NotAboveZero(double x) const;  // x <= 0 (mirrored: x >= 0)
  ModelSliderView SliderAt(double value, double scale) const;
  void Publish();
  void SyncCrossSign();
  // C = sill - nugget and the range parameters from the effective ranges, for type t.
  void DeriveHidden(int t);
  GraphDetails& ChartRecord() const;
  VariogramModel& ProgramModel() const;

  AnalysisVariable variable_;
  bool anisotropic_;
  Hooks hooks_;
  bool crossNegative_ = false;
};

}  // namespace zq
