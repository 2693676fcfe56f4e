// The rules of the variogram model windows.
#include "models/model_editor.h"

#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "semivariance/model_fitting.h"
#include "semivariance/semivariance_calc.h"
#include "semivariance/semivariance_vars.h"
#include "variogram_graphs/draw_dispatch.h"

namespace zq {

namespace {

// A sill too small for the box's format still shows its digits in this one.
constexpr const char* kSmallSillFormat = "0.000E-00";

// The missing marker and non-finite numbers become 0, so that Load and Display do not scale a
// slider by them.
double OrZero(double v) { return v == missingMarker || !std::isfinite(v) ? 0 : v; }

// Absent text and text that is no number both give nullopt, which lets Display keep the value the
// model already has.
std::optional<double> Read(const std::optional<std::string>& text) {
  return text ? TextToNumber(*text) : std::nullopt;
}

std::string Proportion(double partialSill, double sill) {
  // C / (Co + C); no proportion of a zero sill.
  const double p = partialSill / sill;
  // A partial sill of 0.75 under a sill of 1 gives "0.750"; a quotient that is not finite gives
  // empty text.
  return sill == 0 || !std::isfinite(p) ? std::string() : FormatNumber(p, "0.000");
}

std::string RssText(double rss) { return QPTrim(FormatNumber(rss, AutoNumberFormat(rss))); }

}  // namespace

const char* ModelTypeName(int modelType) {
  switch (modelType) {
    case 1: return "Linear";
    case 3: return "Spherical";
    case 4: return "Exponential";
    case 5: return "Gaussian";
    default: return "";
  }
}

// The list has four rows while the type numbers skip 2, so row and type must be converted both
// ways. A type without a row, such as 2 or 7, gives -1.
int ModelListIndex(int modelType) {
  switch (modelType) {
    case 1: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    default: return -1;
  }
}

// The inverse of ModelListIndex. A row outside 0 to 3 gives 0, which Type() reports as no model.
int ModelTypeOfListIndex(int index) {
  static constexpr int kTypes[4] = {1, 3, 4, 5};
  return index >= 0 && index < 4 ? kTypes[index] : 0;
}

// The effective range is 3 times the range parameter of the exponential model and the square root
// of 3 times that of the Gaussian. An effective range of 30 thus gives 10 for type 4 and about
// 17.32 for type 5; for the other types the two are equal.
double RangeOfEffectiveRange(int modelType, double effectiveRange) {
  if (modelType == 4) return effectiveRange / 3.0;
  if (modelType == 5) return effectiveRange / std::sqrt(3.0);
  return effectiveRange;
}

ModelEditor::ModelEditor(AnalysisVariable v, bool anisotropic, Hooks hooks)
    : variable_(v), anisotropic_(anisotropic), hooks_(std::move(hooks)) {}

// The reference leads into the program's own state, not into the local sv, so writing through it
// changes the model the rest of the program sees.
VariogramModel& ModelEditor::ProgramModel() const {
  SemivarianceVars sv = VarsOf(State(), variable_);
  return anisotropic_ ? sv.aniso : sv.iso;
}

// The anisotropic window takes its axes from the chart of direction 0 alone, although Display
// redraws four directions; -1 stands for the isotropic chart.
GraphDetails& ModelEditor::ChartRecord() const { return ChartDetails(variable_, 1, anisotropic_ ? 0 : -1); }

double ModelEditor::PrincipalAxis() const { return VarsOf(State(), variable_).lag.principalAxis; }

// The per-type arrays have ten entries indexed by type minus 1. Returning 0 for anything outside 1
// to 10 lets callers test once before they index.
int ModelEditor::Type() const {
  const int t = workingModel.modelType;
  return t >= 1 && t <= 10 ? t : 0;
}

// Returns a reference, so Settle and Enter change the model by assigning to it. The type must be 1
// to 10; pass a Type() result that was tested for 0.
double& ModelEditor::Value(ModelParameter p, int t) {
  VariogramModel& m = workingModel;
  switch (p) {
    case ModelParameter::Nugget: return m.nugget[t - 1];
    case ModelParameter::Sill: return m.sill[t - 1];
    case ModelParameter::RangeMajor: return m.effectiveRange[t - 1];
    default: return m.effectiveMinorRange[t - 1];
  }
}

double ModelEditor::ValueOf(ModelParameter p, int t) const { return const_cast<ModelEditor*>(this)->Value(p, t); }

// The scale is the value at the right end of the track, position 1000. For a negative cross
// variogram the nugget and sill scales are negative too, so value over scale stays positive.
double ModelEditor::ScaleOf(ModelParameter p, int t) const {
  switch (p) {
    case ModelParameter::Nugget: return crossNegative_ ? nuggetScaleNegative[t - 1] : nuggetScale[t - 1];
    case ModelParameter::Sill: return sillScale[t - 1];
    case ModelParameter::RangeMajor: return rangeMajorScale[t - 1];
    default: return rangeMinorScale[t - 1];
  }
}

const std::string& ModelEditor::FormatOf(ModelParameter p) const {
  return p == ModelParameter::Nugget || p == ModelParameter::Sill ? valueFormat : distanceFormat;
}

// Tells whether a sill is on the wrong side of zero or at it: for a negative cross variogram,
// where valid sills lie below zero, that means zero or more.
bool ModelEditor::NotAboveZero(double x) const { return crossNegative_ ? x >= 0 : x <= 0; }

// Tests the text, not the number, because Display reads the text back into the model. With a
// format of "0.000" a sill of 0.00004 would read back as zero and be replaced by the sill limit;
// the exponent format keeps it.
std::string ModelEditor::SillText(double sill) const {
  const std::string text = FormatNumber(sill, valueFormat);
  const auto shown = FormattedTextToNumber(text);
  return shown && NotAboveZero(*shown) ? FormatNumber(sill, kSmallSillFormat) : text;
}

std::string ModelEditor::RangeText(double effectiveRange) const {
  const std::string text = FormatNumber(effectiveRange, distanceFormat);
  if (anisotropic_) return text;
  // The isotropic window: a range too small for the format is shown in full rather than as
  // zero, which, read back by the display, would put the smallest range in its place.
  const auto shown = FormattedTextToNumber(text);
  return shown && *shown == 0 ? FormatGeneral(effectiveRange) : text;
}

std::string ModelEditor::ShownText(ModelParameter p, double value) const {
  switch (p) {
    case ModelParameter::Sill: return SillText(value);
    case ModelParameter::RangeMajor: return RangeText(value);
    default: return FormatNumber(value, FormatOf(p));
  }
}

// Turns a value into thousandths of the scale: 50.5 on a scale of 100 gives position 505 and the
// tip "50.5%".
ModelSliderView ModelEditor::SliderAt(double value, double scale) const {
  const double x = value * 1000.0 / scale;
  // The empty tip of this default result is the sign of an unusable scale; Scroll looks for it
  // before it moves the handle.
  if (scale == 0 || !std::isfinite(x)) return {};
  // Halves to even; a value beyond the full scale sits at the end of the track.
  const int position = static_cast<int>(std::clamp(std::nearbyint(x), 0.0, 1000.0));
  return {position, FormatGeneral(position / 10.0) + "%"};
}

// Must run after a change of nugget, sill or effective range and before Display(true), whose
// goodness of fit reads these derived values. A nugget of 0.2 and a sill of 1 give a partial sill
// of 0.8.
void ModelEditor::DeriveHidden(int t) {
  VariogramModel& m = workingModel;
  const int i = t - 1;
  m.partialSill[i] = m.sill[i] - m.nugget[i];
  m.majorRange[i] = RangeOfEffectiveRange(t, m.effectiveRange[i]);
  if (anisotropic_) m.minorRange[i] = RangeOfEffectiveRange(t, m.effectiveMinorRange[i]);
}

void ModelEditor::SyncCrossSign() {
  // The sign of the cross variogram is the calculation's; the windows of Z and Z2 never look
  // at it.
  crossNegative_ = variable_ == AnalysisVariable::X && State().semCrossNegative;
}

// Overwrites the program's model and chart record with the working copies. Whatever was changed on
// the program's side must be copied into the working members first, or it is lost here.
void ModelEditor::Publish() {
  ProgramModel() = workingModel;
  ChartRecord() = workingGraphDetails;
  SyncCrossSign();
}

// ---------------------------------------------------------------- load and display

ModelView ModelEditor::Load() {
  const AnalysisState& st = State();
  workingModel = ProgramModel();
  workingGraphDetails = ChartRecord();
  SyncCrossSign();
  // This copy is what Cancel returns to; later edits and fits leave it alone.
  savedModel = workingModel;
  for (int i = 0; i < 10; ++i) {
    // First scales for all ten types, with a tenth of headroom. Display then adjusts those of the
    // current type from the chart's axes.
    nuggetScale[i] = 1.1 * OrZero(workingModel.nugget[i]);
    sillScale[i] = 1.1 * OrZero(workingModel.sill[i]);
    rangeMajorScale[i] = 1.1 * OrZero(workingModel.effectiveRange[i]);
    rangeMinorScale[i] = anisotropic_ ? 1.1 * OrZero(workingModel.effectiveMinorRange[i]) : 0;
  }
  nuggetScaleNegative.fill(0);
  sillLimit.fill(0);
  rangeMajorMinimum = rangeMinorMinimum = 0;
  const Preferences& p = st.preferences;
  // Only Z2 has formats of its own here; the X window shares the formats and the transform setting
  // of Z.
  const bool z2 = variable_ == AnalysisVariable::Z2;
  const int transform = z2 ? st.transformTypeZ2 : st.transformTypeZ;
  const std::string& values = z2 ? (transform != 0 ? p.fmtZ2SVarTransformed : p.fmtZ2SVarOriginal)
                                 : (transform != 0 ? p.fmtZSVarTransformed : p.fmtZSVarOriginal);
  valueFormat = AddFormatTwoDecimals(values);
  distanceFormat = AddFormatTwoDecimals(z2 ? p.fmtX2 : p.fmtX);
  // Without recomputing, opening the window fills the controls but neither recalculates r2 and RSS
  // nor redraws the charts.
  return Display(false);
}

// The order matters: publish the working model, compute its fit, format the boxes, read them back,
// redraw, and only then scale the sliders from the redrawn axes. The values rounded by the
// read-back stay in workingModel until the next Publish or Ok.
ModelView ModelEditor::Display(bool recompute) {
  AnalysisState& st = State();
  SetBusy(true);
  Publish();
  const int t = Type();
  SemivarianceVars sv = VarsOf(st, variable_);
  if (recompute) {
    // With no known type or no calculated variogram there is nothing to compare with, and r2 and
    // RSS keep their former values.
    if (t && sv.lag.calculated) {
      VariogramModel& m = ProgramModel();
      const int i = t - 1;
      const int n = std::min(sv.lag.nActiveClasses, sv.lag.nClasses);
      GoodnessOfFit g;
      if (anisotropic_) {
        const std::array<const LagClassSeries*, 4> dirs = {&sv.results.directional[0], &sv.results.directional[1],
                                                           &sv.results.directional[2], &sv.results.directional[3]};
        g = RSQUAREANISOF(t, m.nugget[i], m.partialSill[i], m.minorRange[i], m.majorRange[i], n,
                          sv.lag.principalAxis, dirs);
      } else {
        g = RSQUAREISOF(t, m.nugget[i], m.partialSill[i], m.majorRange[i], n, sv.results.isotropic);
      }
      m.r2[i] = g.r2;
      m.rss[i] = g.rss;
    }
    // The new r2 and RSS were written to the program's model, so they are fetched back before the
    // view is filled from the working copy.
    workingModel = ProgramModel();
  }

  ModelView view;
  VariogramModel& m = workingModel;
  view.fitted = m.fitted;
  if (m.fitted) {
    if (t) {
      const int i = t - 1;
      view.boxes[0] = FormatNumber(m.nugget[i], valueFormat);
      view.boxes[1] = SillText(m.sill[i]);
      view.boxes[2] = RangeText(m.effectiveRange[i]);
      if (anisotropic_) view.boxes[3] = FormatNumber(m.effectiveMinorRange[i], distanceFormat);
      view.r2 = FormatNumber(m.r2[i], "0.000");
      view.rss = RssText(m.rss[i]);
      view.proportion = Proportion(m.partialSill[i], m.sill[i]);
      // A type without a list row still shows its numbers, but leaves the view's name and row at
      // their defaults.
      if (ModelListIndex(t) >= 0) {
        view.modelName = ModelTypeName(t);
        view.listIndex = ModelListIndex(t);
      }
    }
    const BestFit& b = m.bestFit;
    view.autoR2 = FormatNumber(b.r2, "0.000");
    view.autoRss = RssText(b.rss);
    view.autoProportion = Proportion(b.partialSill, b.sill);
    if (*ModelTypeName(b.bestModelType)) view.autoModelName = ModelTypeName(b.bestModelType);
    if (t) {
      // The model holds what the boxes show, and its hidden parameters follow from that.
      const int i = t - 1;
      if (auto x = Read(view.boxes[0])) m.nugget[i] = *x;
      if (auto x = Read(view.boxes[1])) m.sill[i] = *x;
      // The limits are recomputed further down, from the chart's axes, so the limit used here is
      // the one left by an earlier display, or 0 after Load.
      if (NotAboveZero(m.sill[i])) m.sill[i] = sillLimit[i];
      if (auto x = Read(view.boxes[2])) m.effectiveRange[i] = *x;
      if (m.effectiveRange[i] <= 0) m.effectiveRange[i] = rangeMajorMinimum;
      if (anisotropic_) {
        if (auto x = Read(view.boxes[3])) m.effectiveMinorRange[i] = *x;
        if (m.effectiveMinorRange[i] <= 0) m.effectiveMinorRange[i] = rangeMinorMinimum;
      }
      DeriveHidden(t);
    }
    view.printEnabled = true;
    if (recompute) {
      // A redraw hook replaces the direct drawing below; it does not add to it.
      if (hooks_.redrawCharts) {
        hooks_.redrawCharts(variable_, anisotropic_);
      } else {
        for (int d : anisotropic_ ? std::vector<int>{0, 45, 90, 135} : std::vector<int>{-1})
          DrawAutocorCharts(variable_, 1, d);
      }
      // The redraw may have changed the chart's axis ranges, which set the slider scales.
      workingGraphDetails = ChartRecord();
      if (hooks_.refreshInterpolationWindow) hooks_.refreshInterpolationWindow();
    }
  } else {
    for (int k = 0; k < (anisotropic_ ? 4 : 3); ++k) view.boxes[k] = std::string();
    view.blankTitles = true;
    view.printEnabled = false;
    if (!anisotropic_) view.listIndex = -1;
  }

  // Sliders are placed even for a model that is not fitted, as long as its type is known.
  if (t) {
    const int i = t - 1;
    const double xMax = workingGraphDetails.xAxis.axisMax;
    const double yMin = workingGraphDetails.yAxis.axisMin, yMax = workingGraphDetails.yAxis.axisMax;
    double s;
    if (!crossNegative_) {
      nuggetScaleNegative[i] = 0;
      // The nugget scale can grow but not shrink, so the room Enter makes for a large nugget
      // outlasts the redraw: a scale of 3.3 stays when the axis ends at 2. The negative case
      // mirrors this with DMIN.
      nuggetScale[i] = DMAX(yMax, nuggetScale[i]);
      s = nuggetScale[i];
    } else {
      nuggetScale[i] = 0;
      nuggetScaleNegative[i] = DMIN(yMin, nuggetScaleNegative[i]);
      s = nuggetScaleNegative[i];
    }
    view.sliders[0] = SliderAt(m.nugget[i], s);
    // The sill scale is taken from the axis afresh: an axis end of 2 gives a scale of 2.2 and a
    // limit of 0.00022. With a negative cross variogram both come out negative, so the limit keeps
    // the sign a sill needs.
    sillScale[i] = 1.1 * (crossNegative_ ? yMin : yMax);
    sillLimit[i] = 0.0001 * sillScale[i];
    view.sliders[1] = SliderAt(m.sill[i], sillScale[i]);
    // The range scale follows the chart and the range afresh at every display: 1.1 times the
    // larger of the effective range and that of a range reaching the chart's right end.
    const double chartRange = EffectiveRange(t, xMax);
    // With an effective range of 50 and a chart range of 40 the scale is 55 and the minimum
    // 0.0055; the handle then sits at 909, shown as 90.9%.
    rangeMajorScale[i] = 1.1 * DMAX(OrZero(m.effectiveRange[i]), chartRange);
    rangeMajorMinimum = 0.0001 * rangeMajorScale[i];
    view.sliders[2] = SliderAt(m.effectiveRange[i], rangeMajorScale[i]);
    if (anisotropic_) {
      // Both ranges share one scale, so equal ranges put both handles at the same position.
      rangeMinorMinimum = rangeMajorMinimum;
      rangeMinorScale[i] = rangeMajorScale[i];
      view.sliders[3] = SliderAt(m.effectiveMinorRange[i], rangeMinorScale[i]);
    }
  }
  SetBusy(false);
  return view;
}

// ---------------------------------------------------------------- commands

std::optional<ModelView> ModelEditor::SelectType(int listIndex) {
  // Choosing the current type again returns nullopt and costs no redraw. A new type shows its own
  // stored parameters, since each type has its own array entries; nothing is carried over from the
  // former type.
  const int before = workingModel.modelType;
  if (listIndex < 0) return std::nullopt;
  workingModel.modelType = ModelTypeOfListIndex(listIndex);
  if (workingModel.modelType == before) return std::nullopt;
  ModelView view = Display(true);
  State().parametersChanged = true;
  return view;
}

ModelView ModelEditor::Autofit() {
  SetBusy(true);
  // The fit writes to the program's model, so it must be copied into workingModel before Display,
  // whose Publish would otherwise overwrite it with the old values.
  FitVariableModels(variable_, anisotropic_ ? 2 : 1, false);
  // Every change made in the window gives way to the fit; Cancel still goes back to the load.
  workingModel = ProgramModel();
  ModelView view = Display(true);
  State().parametersChanged = true;
  SetBusy(false);
  return view;
}

// Stores the model as Display last left it, with the values rounded to the box texts, and needs no
// further redraw.
void ModelEditor::Ok() {
  ProgramModel() = workingModel;
  ChartRecord() = workingGraphDetails;
  State().cancelFlag = false;
}

ModelView ModelEditor::Cancel() {
  SetBusy(true);
  State().cancelFlag = false;
  workingModel = savedModel;
  // This display does the actual restoring: its Publish puts the saved model back into the
  // program, and its redraw brings the charts of a fitted model back in line.
  ModelView view = Display(true);
  // A display of a fitted model has refreshed the interpolation window already.
  if (!workingModel.fitted && hooks_.refreshInterpolationWindow) hooks_.refreshInterpolationWindow();
  SetBusy(false);
  return view;
}

// ---------------------------------------------------------------- sliders

std::optional<ModelScrollView> ModelEditor::Scroll(ModelParameter p, int position) const {
  // Scroll leaves the model untouched and only works out what box, tip and handle should show
  // during a drag; Settle stores the value afterwards.
  const int t = Type();
  if (!t || (p == ModelParameter::RangeMinor && !anisotropic_)) return std::nullopt;
  const int i = t - 1;
  const VariogramModel& m = workingModel;
  const double scale = ScaleOf(p, t);
  // Position 505 on a scale of 2.2 is a value of 1.111.
  const double v = position * 0.001 * scale;
  const double yMin = workingGraphDetails.yAxis.axisMin, yMax = workingGraphDetails.yAxis.axisMax;
  std::optional<double> held;
  double bound = 0;
  switch (p) {
    case ModelParameter::Nugget:
      // The nugget never passes the sill.
      if (!crossNegative_) {
        // With a sill of 1 and a scale of 2.2, position 500 means 1.1, so the nugget is held at 1
        // and the handle goes back to 455.
        bound = DMIN(m.sill[i], nuggetScale[i]);
        if (v > bound) held = bound;
      } else {
        // Below zero the sill is the lower bound, and DMAX picks whichever bound is nearer to
        // zero.
        bound = DMAX(m.sill[i], nuggetScaleNegative[i]);
        if (v <= bound) held = bound;
      }
      break;
    case ModelParameter::Sill:
      // Nor the sill the nugget; and it stays off zero.
      if (!crossNegative_) {
        // With a nugget of 0 and an axis end of 2 the sill stops at 0.0002 instead of reaching
        // zero.
        bound = DMAX(m.nugget[i], 0.0001 * yMax);
        if (v < bound) held = bound;
      } else {
        bound = DMIN(m.nugget[i], 0.0001 * yMin);
        if (v >= bound) held = bound;
      }
      break;
    case ModelParameter::RangeMajor:
      // The major range never falls below the minor one.
      bound = anisotropic_ ? DMAX(m.effectiveMinorRange[i], rangeMajorMinimum) : rangeMajorMinimum;
      if (v < bound) held = bound;
      break;
    case ModelParameter::RangeMinor:
      // The minor range is held between its minimum and the major range.
      if (v > m.effectiveRange[i]) held = m.effectiveRange[i];
      else if (v < rangeMinorMinimum) held = rangeMinorMinimum;
      break;
  }
  ModelScrollView out;
  const double shown = held ? *held : v;
  out.boxText = FormatNumber(shown, FormatOf(p));
  int at = position;
  // The handle is moved back only if the held value has a place on the scale; otherwise it stays
  // where the user put it.
  if (held) {
    const ModelSliderView s = SliderAt(*held, scale);
    if (!s.tip.empty()) {
      out.heldPosition = s.position;
      at = s.position;
    }
  }
  if (p == ModelParameter::Sill) {
    const auto x = TextToNumber(out.boxText);
    // A sill that the box format rounds to zero would not survive being read back, so the bound is
    // shown with an exponent: 0.0002 becomes "2.000E-04".
    if (x && NotAboveZero(*x)) out.boxText = FormatNumber(bound, kSmallSillFormat);
  }
  // Whole percents only while dragging: the integer division turns position 505 into "50%", where
  // SliderAt gives "50.5%".
  out.tip = std::to_string(at / 10) + "%";
  return out;
}

std::optional<ModelView> ModelEditor::Settle(ModelParameter p, const std::string& boxText, std::string& boxOut) {
  boxOut = boxText;
  const int t = Type();
  if (!t || (p == ModelParameter::RangeMinor && !anisotropic_)) return std::nullopt;
  const int i = t - 1;
  VariogramModel& m = workingModel;
  double& value = Value(p, t);
  const double old = value;
  // The value comes from the box text, not from the handle's position, so the model gets the
  // number the user saw. Text that is no number leaves the old value.
  if (auto x = TextToNumber(boxText)) value = *x;
  switch (p) {
    case ModelParameter::Sill:
      if (crossNegative_ ? value > 0 : value <= 0) value = sillLimit[i];
      break;
    case ModelParameter::RangeMajor:
      if (value <= 0) value = rangeMajorMinimum;
      break;
    case ModelParameter::RangeMinor:
      if (value <= 0) value = rangeMinorMinimum;
      break;
    default:
      break;
  }
  boxOut = ShownText(p, value);
  // Display has stored the values as the boxes show them, so an untouched text normally parses to
  // the same number and no redraw is needed.
  if (value == old) {
    State().parametersChanged = true;
    return std::nullopt;
  }
  // The range just moved gives way and the other one stays: a major range of 20 over a minor range
  // of 25 becomes 25.
  if (p == ModelParameter::RangeMajor && anisotropic_ && m.effectiveRange[i] < m.effectiveMinorRange[i])
    m.effectiveRange[i] = m.effectiveMinorRange[i];
  if (p == ModelParameter::RangeMinor && m.effectiveMinorRange[i] > m.effectiveRange[i])
    m.effectiveMinorRange[i] = m.effectiveRange[i];
  DeriveHidden(t);
  ModelView view = Display(true);
  State().parametersChanged = true;
  return view;
}

// ---------------------------------------------------------------- boxes

ModelEditor::EntryOutcome ModelEditor::Enter(ModelParameter p, double entry) {
  EntryOutcome out;
  const int t = Type();
  // typeKnown stays false on this return, which tells the caller that the entry was not applied to
  // any model.
  if (!t || (p == ModelParameter::RangeMinor && !anisotropic_)) return out;
  out.typeKnown = true;
  const int i = t - 1;
  VariogramModel& m = workingModel;
  double& value = Value(p, t);
  const double old = value;
  switch (p) {
    case ModelParameter::Nugget:
      // Between 0 and the sill (mirrored for a negative cross variogram).
      if (!crossNegative_) value = entry < 0 ? 0 : entry > m.sill[i] ? m.sill[i] : entry;
      else value = entry > 0 ? 0 : entry < m.sill[i] ? m.sill[i] : entry;
      break;
    case ModelParameter::Sill:
      // A positive sill below the nugget is corrected in two steps: with a nugget of 0.3 an entry
      // of 0.2 first becomes the sill limit, and the check after the comparison with the old value
      // then raises it to 0.3.
      if (!crossNegative_) value = entry >= m.nugget[i] && entry > 0 ? entry : sillLimit[i];
      else value = entry <= m.nugget[i] && entry < 0 ? entry : sillLimit[i];
      break;
    case ModelParameter::RangeMajor:
      value = entry > 0 ? entry : rangeMajorMinimum;
      break;
    case ModelParameter::RangeMinor:
      value = entry > 0 ? entry : rangeMinorMinimum;
      break;
  }
  // Taken before the corrections between parameters further down; when these change the value, the
  // final text is in the view.
  out.boxText = BoxText(p);
  if (value == old) return out;
  switch (p) {
    case ModelParameter::Nugget:
      // Widens the scale so that a typed nugget fits on the track: 3 on a scale of 2.2 makes it
      // 3.3.
      if (!crossNegative_) nuggetScale[i] = DMAX(1.1 * value, nuggetScale[i]);
      else nuggetScaleNegative[i] = DMIN(1.1 * value, nuggetScaleNegative[i]);
      break;
    case ModelParameter::Sill:
      if (!crossNegative_ ? value < m.nugget[i] : value > m.nugget[i]) value = m.nugget[i];
      sillScale[i] = !crossNegative_ ? DMAX(1.1 * value, sillScale[i]) : DMIN(1.1 * value, sillScale[i]);
      break;
    case ModelParameter::RangeMajor:
      if (anisotropic_ && value < m.effectiveMinorRange[i]) value = m.effectiveMinorRange[i];
      rangeMajorScale[i] = DMAX(1.1 * value, rangeMajorScale[i]);
      if (anisotropic_) rangeMinorScale[i] = rangeMajorScale[i];
      break;
    case ModelParameter::RangeMinor:
      if (value > m.effectiveRange[i]) value = m.effectiveRange[i];
      break;
  }
  DeriveHidden(t);
  out.view = Display(true);
  State().parametersChanged = true;
  return out;
}

// Empty without a known type or a fitted model, matching the blank boxes Display gives an unfitted
// one.
std::string ModelEditor::BoxText(ModelParameter p) const {
  const int t = Type();
  if (!t || !workingModel.fitted) return {};
  const double v = ValueOf(p, t);
  return ShownText(p, v);
}

// The value in general format, not cut to the decimals of the box.
std::string ModelEditor::FullText(ModelParameter p) const {
  const int t = Type();
  if (!t || !workingModel.fitted) return {};
  return FormatGeneral(ValueOf(p, t));
}

}  // namespace zq
