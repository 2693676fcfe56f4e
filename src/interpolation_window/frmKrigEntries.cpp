// The interpolation window's text boxes and spin buttons: which setting each edits, the rule
// an entry meets when the box is left, and the step of each spin button.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "core/window_text.h"
#include "interpolation/kriging_settings.h"
#include "interpolation_window/field_rules.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/output_file.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/worksheet_helpers.h"

namespace zq {

using namespace krigwin;

namespace {

// Shorthands for the shared application state. Each returns a reference, so assigning through K()
// or C() edits the live setting, and a callback that calls them reads the value at the time it
// runs, not the one present when the boxes were installed.
AnalysisState& S() { return State(); }
InterpolationSettings& K() { return State().krgSettings; }
CokrigingSettings& C() { return State().krgCokrigSettings; }

// Sets the project's modified flag; nothing here clears it, so an edit that is later refused or
// undone by hand still leaves the project marked.
void Changed() { State().parametersChanged = true; }

// For a setting that really moved. Callers compare the stored value with the old one first, so
// leaving a box without changing its number keeps the validation windows open.
void CloseAndMark() {
  CloseValidationWindows();
  Changed();
}

// The window to the front of the child windows, when it is shown.
void BringToFront(frmKrig* w) {
  // The subWindow() test comes before the dereference, so a window without a child frame is left
  // where it is.
  if (w->isShown() && w->subWindow()) w->subWindow()->raise();
}

// The detour through double is exact for the 32-bit counts kept in the settings.
std::string Whole(long v) { return FormatNumber(static_cast<double>(v), "0"); }
// The user's format is looked up at each call, so the text follows a change of preferences. It may
// carry fewer digits than the stored double, which is why distance boxes also have a full form.
std::string Distance(double v) { return FormatNumber(v, State().preferences.fmtX); }
std::string ZText(double v) { return FormatNumber(v, State().preferences.fmtZOriginal); }

}  // namespace

namespace {

// How a box behaves when it gets the focus.
enum class Focus { Plain, FullValue, Guarded, GuardedCovariate, OutputFile };

// The rules are filled by position in InstallBoxes (focus, numeric, noComma, full, commit, shown),
// so reordering the members would silently swap the two flags or mix up the two text callbacks.
struct BoxRule {
  Focus focus = Focus::Plain;
  bool numeric = true;
  // Counts only when numeric is true; it then narrows the permitted keys from Real to Whole. The
  // neighbour counts are the boxes that set it.
  bool noComma = false;
  // Used for each focus kind except Plain, which leaves the entry helper without a full text.
  std::function<std::string()> full;               // the setting written in full
  // Does more than test: it stores the setting and rewrites the box. It also returns true for an
  // entry that is ignored because the data are not built, so that the text is not refused.
  std::function<bool(const std::string&)> commit;  // false: the text is no entry
  std::function<std::string()> shown;              // the setting as the box shows it
};

}  // namespace

// Gives each text box its rule. The callbacks outlive this call, so they hold box pointers, loop
// indices and accessor functions by value; the local helpers that capture by reference are used
// only while the function runs.
void frmKrig::InstallBoxes() {
  // Turns one BoxRule into the entry helper's rules and installs them. The callbacks are moved out
  // of r one by one, while focus and the flags stay readable for the tests further down.
  auto add = [&](QLineEdit* box, BoxRule r) {
    TextEntryRules e;
    // numeric is tested first, so a text box such as the output file accepts all keys whatever
    // noComma says.
    e.keys = !r.numeric ? EntryKeys::Any : r.noComma ? EntryKeys::Whole : EntryKeys::Real;
    // The verdict is the outcome of the commit itself, so an accepting check has already had its
    // side effects. The commits return false before they store anything, which leaves the old
    // setting intact on a refusal.
    e.check = [commit = std::move(r.commit)](const QString& text) {
      return commit(FromQt(text)) ? EntryVerdict::Accept() : EntryVerdict::Refuse();
    };
    e.shownText = [shown = std::move(r.shown)] { return ToQt(shown()); };
    // The two guarded kinds differ in the flag they wait for: dataBuilt for the primary variable,
    // covariateBuilt for the covariate.
    const bool guarded = r.focus == Focus::Guarded || r.focus == Focus::GuardedCovariate;
    const bool covariate = r.focus == Focus::GuardedCovariate;
    if (r.focus != Focus::Plain)
      e.fullText = [full = std::move(r.full), guarded, covariate] {
        // Without the data a guarded setting is not shown at all.
        if (guarded && !(covariate ? S().covariateBuilt : S().dataBuilt)) return QString();
        return ToQt(full());
      };
    InstallTextEntry(box, std::move(e));
    // Qt emits textEdited for the user's typing but not for setText, so the project is marked from
    // the first keystroke, while the rewrites made by commits and spin buttons do not mark it.
    connect(box, &QLineEdit::textEdited, this, [] { Changed(); });
    if (guarded) {
      // The data gate runs before the entry helper takes the focus (the filter installed last
      // sees the event first).
      guardedBoxes_[box] = covariate;
      box->installEventFilter(this);
    }
  };

  // Output file.
  add(txtKrgOutputFile, {Focus::OutputFile, false, false, [] { return S().krgOutputFile; },
                         [this](const std::string& text) {
                           // The window is refreshed and the project marked only when the name is
                           // taken.
                           if (EnterOutputFileName(text)) {
                             RefreshWindow();
                             Changed();
                           }
                           // Runs for a rejected name too, so the box returns to the abbreviated
                           // form of the file name in force. The full name comes back through the
                           // full callback when the box gets the focus.
                           txtKrgOutputFile->setText(ToQt(AbbreviatedOutputFile()));
                           return true;
                         },
                         [] { return AbbreviatedOutputFile(); }});

  // Numbers of neighbours, primary and covariate.
  for (int t = 0; t < 2; ++t) {
    // Index 0 is the primary variable and 1 the covariate. Both passes run the same code; the
    // accessors below pick the settings by t, which they copy because the loop is over when they
    // are called.
    SearchControls& c = search[t];
    // The explicit reference return type lets one accessor both read and assign the setting;
    // without it the lambda would return a copy.
    auto maxOf = [t]() -> std::int32_t& { return t == 0 ? K().maxNeighbors : C().maxNeighbors; };
    auto minOf = [t]() -> std::int32_t& { return t == 0 ? K().minNeighbors : C().minNeighbors; };
    add(c.txtMaxNeighbors, {Focus::Plain, true, true, [maxOf] { return Whole(maxOf()); },
                            [maxOf, minOf, box = c.txtMaxNeighbors](const std::string& text) {
                              auto n = ReadWhole(text);
                              if (!n) return false;
                              const std::int32_t old = maxOf();
                              // The current minimum goes into the clamp, and the minimum's box
                              // passes the current maximum in turn, so each entry is settled
                              // against its partner as it stands at that moment.
                              maxOf() = ClampMaxNeighbors(*n, minOf());
                              // Written from the setting, not from the typed text, so a number
                              // altered by the clamp is what the user then sees.
                              box->setText(ToQt(Whole(maxOf())));
                              // The comparison follows the clamp: a typed number that the clamp
                              // brings back to the old value does not close the validation
                              // windows.
                              if (maxOf() != old) CloseAndMark();
                              return true;
                            },
                            [maxOf] { return Whole(maxOf()); }});
    add(c.txtMinNeighbors, {Focus::Plain, true, true, [minOf] { return Whole(minOf()); },
                            [maxOf, minOf, box = c.txtMinNeighbors](const std::string& text) {
                              auto n = ReadWhole(text);
                              if (!n) return false;
                              const std::int32_t old = minOf();
                              minOf() = ClampMinNeighbors(*n, maxOf());
                              box->setText(ToQt(Whole(minOf())));
                              if (minOf() != old) CloseAndMark();
                              return true;
                            },
                            [minOf] { return Whole(minOf()); }});

    // Radius, length and width: positive, at most the greatest separation of the variable.
    const Focus guarded = t == 0 ? Focus::Guarded : Focus::GuardedCovariate;
    auto built = [t] { return t == 0 ? S().dataBuilt : S().covariateBuilt; };
    // Read anew for each entry, since the greatest separation belongs to the data currently loaded
    // and differs between the two variables.
    auto limit = [t] { return t == 0 ? S().semLagSettingsZ.maxDistance : S().semLagSettingsZ2.maxDistance; };
    // Shared by the three distance boxes. field must return a reference to the setting, because
    // the commit assigns through it.
    auto distance = [&, t, built, limit](QLineEdit* box, std::function<double&()> field) {
      add(box, {guarded, true, false, [field] { return FormatGeneral(field()); },
                [box, field, built, limit](const std::string& text) {
                  // Before the data are built there is no separation to measure against, so the
                  // text is passed over: nothing is stored and no refusal is raised.
                  if (!built()) return true;
                  auto v = ReadReal(text);
                  if (!v) return false;
                  const double old = field();
                  // The old value and the number of decimals in the display format go in along
                  // with the typed number and the limit, so the result need not equal what was
                  // typed; the lines below therefore use the stored field.
                  field() = ApplyDistanceEntry(old, *v, limit(),
                                               static_cast<int>(DecimalsInFormat(S().preferences.fmtX)));
                  box->setText(ToQt(Distance(field())));
                  // An exact comparison of doubles, so a change too small for the display format
                  // to show still makes the validation results stale.
                  if (field() != old) CloseAndMark();
                  return true;
                },
                [field, built] { return built() ? Distance(field()) : std::string(); }});
      (void)t;
    };
    distance(c.txtSearchRadius, [t]() -> double& { return t == 0 ? K().searchRadius : C().searchRadius; });
    distance(c.txtSearchRadiusLength, [t]() -> double& { return t == 0 ? K().searchLength : C().searchLength; });
    distance(c.txtSearchRadiusWidth, [t]() -> double& { return t == 0 ? K().searchWidth : C().searchWidth; });

    // The ellipse angle, with or without its degree mark; 0 to 360.
    auto angle = [t]() -> double& { return t == 0 ? K().searchAngle : C().searchAngle; };
    // The box rests on the short text with its degree mark, shows the general number while it is
    // edited, and stays empty until its variable is built.
    add(c.txtSearchAngle, {guarded, true, false, [angle] { return FormatGeneral(angle()); },
                           [this, angle, box = c.txtSearchAngle](const std::string& text) {
                             // The degree mark is handed over because the resting text carries it
                             // and must be readable as an entry.
                             auto a = ReadAngle(text, S().degreeMark);
                             if (!a) return false;
                             if (*a != angle()) {
                               // The busy state is paired with the reset at the end of this
                               // branch. A return added in between would leave the window busy.
                               SetBusy(true);
                               angle() = ClampAngle(*a);
                               CloseValidationWindows();
                               BringToFront(this);
                               Changed();
                               SetBusy(false);
                             }
                             // Outside the branch, so an unchanged angle also gets its standard
                             // form back, for example when it was typed without the mark.
                             box->setText(ToQt(AngleText(angle(), S().degreeMark)));
                             return true;
                           },
                           [angle, built] { return built() ? AngleText(angle(), S().degreeMark) : std::string(); }});

    // Octant maximum: at least 1, no upper limit.
    auto octant = [t]() -> std::int32_t& { return t == 0 ? K().octantMax : C().octantMax; };
    // FullValue is not a guarded kind: the box shows its number even before the data are built,
    // and the commit alone checks the flag.
    add(c.txtSearchOctantMaximum, {Focus::FullValue, true, false, [octant] { return Whole(octant()); },
                                   [this, octant, built, box = c.txtSearchOctantMaximum](const std::string& text) {
                                     if (!built()) return true;
                                     auto n = ReadWhole(text);
                                     if (!n) return false;
                                     // Tests the typed number before the clamp. With 1 stored,
                                     // typing 0 enters this branch although the clamp gives 1
                                     // again.
                                     if (*n != octant()) {
                                       SetBusy(true);
                                       octant() = ClampAtLeastOne(*n);
                                       CloseValidationWindows();
                                       BringToFront(this);
                                       Changed();
                                       SetBusy(false);
                                     }
                                     box->setText(ToQt(Whole(octant())));
                                     return true;
                                   },
                                   [octant] { return Whole(octant()); }});
  }

  // Discretisation points of a block: 2 to 64.
  auto discretization = [&](QLineEdit* box, std::function<std::int32_t&()> field) {
    add(box, {Focus::FullValue, true, false, [field] { return Whole(field()); },
              [this, box, field](const std::string& text) {
                auto n = ReadWhole(text);
                if (!n) return false;
                if (*n != field()) {
                  SetBusy(true);
                  field() = ClampDiscretization(*n);
                  CloseValidationWindows();
                  BringToFront(this);
                  Changed();
                  SetBusy(false);
                }
                box->setText(ToQt(Whole(field())));
                return true;
              },
              [field] { return Whole(field()); }});
  };
  discretization(txtKrigDiscretizationGridX, []() -> std::int32_t& { return K().discretizationX; });
  discretization(txtKrigDiscretizationGridY, []() -> std::int32_t& { return K().discretizationY; });
  discretization(txtCoKrigDiscretizationGridX, []() -> std::int32_t& { return C().discretizationX; });
  discretization(txtCoKrigDiscretizationGridY, []() -> std::int32_t& { return C().discretizationY; });

  // Indicator cutoff within the Z range; simple kriging mean without bounds.
  add(txtKrigCutoff, {Focus::Guarded, true, false, [] { return FormatGeneral(K().cutoffs[0]); },
                      [this](const std::string& text) {
                        if (!S().dataBuilt) return true;
                        auto v = ReadReal(text);
                        if (!v) return false;
                        const double old = K().cutoffs[0];
                        K().cutoffs[0] = ClampCutoff(*v, S().statsZOriginal.minimum, S().statsZOriginal.maximum);
                        txtKrigCutoff->setText(ToQt(ZText(K().cutoffs[0])));
                        if (K().cutoffs[0] != old) CloseAndMark();
                        return true;
                      },
                      [] { return S().dataBuilt ? ZText(K().cutoffs[0]) : std::string(); }});
  add(txtSimpleKrigingMean, {Focus::Guarded, true, false, [] { return FormatGeneral(K().skMean); },
                             [this](const std::string& text) {
                               if (!S().dataBuilt) return true;
                               auto v = ReadReal(text);
                               if (!v) return false;
                               const double old = K().skMean;
                               // The mean is stored through TypeSimpleKrigingMean, as its spin
                               // button does too, rather than assigned here. Keep both on that
                               // route. Retyping the stored value does not call it.
                               if (*v != old) TypeSimpleKrigingMean(*v);
                               txtSimpleKrigingMean->setText(ToQt(ZText(K().skMean)));
                               if (K().skMean != old) CloseAndMark();
                               return true;
                             },
                             [] { return S().dataBuilt ? ZText(K().skMean) : std::string(); }});

  // Distance weighting and simulation: accepted once the data are built.
  auto real = [&](QLineEdit* box, std::function<double&()> field, std::function<double(double)> clamp) {
    add(box, {Focus::FullValue, true, false, [field] { return PlainNumber(field()); },
              [this, box, field, clamp](const std::string& text) {
                if (!S().dataBuilt) return true;
                auto v = ReadReal(text);
                if (!v) return false;
                if (*v != field()) {
                  SetBusy(true);
                  field() = clamp(*v);
                  CloseValidationWindows();
                  BringToFront(this);
                  Changed();
                  SetBusy(false);
                }
                box->setText(ToQt(PlainNumber(field())));
                return true;
              },
              [field] { return PlainNumber(field()); }});
  };
  real(txtPower, [] () -> double& { return S().idwSettings.power; }, ClampPower);
  real(txtSmoothing, [] () -> double& { return S().idwSettings.smoothing; }, ClampSmoothing);
  // For whole numbers in the simulation settings. After a commit the box gets the plain number;
  // the resting text comes from CountText, which also receives the threshold scientificFrom.
  auto count = [&](QLineEdit* box, std::function<std::int32_t&()> field, double scientificFrom) {
    add(box, {Focus::FullValue, true, false, [field] { return Whole(field()); },
              [this, box, field](const std::string& text) {
                if (!S().dataBuilt) return true;
                auto n = ReadWhole(text);
                if (!n) return false;
                if (*n != field()) {
                  SetBusy(true);
                  field() = ClampAtLeastOne(*n);
                  CloseValidationWindows();
                  BringToFront(this);
                  Changed();
                  SetBusy(false);
                }
                box->setText(ToQt(PlainNumber(field())));
                return true;
              },
              [field, scientificFrom] { return CountText(field(), scientificFrom); }});
  };
  count(txtNSimulations, [] () -> std::int32_t& { return S().simSettings.nSimulations; }, 100'000);
  // 1e18 lies far above the greatest 32-bit value, 2147483647, so this count cannot reach the
  // threshold.
  count(txtNMultiGrids, [] () -> std::int32_t& { return S().simSettings.nMultigrids; }, 1e18);
  add(txtSimProbabilityThreshold,
      {Focus::FullValue, true, false, [] { return PlainNumber(S().simSettings.probabilityThreshold); },
       [this](const std::string& text) {
         if (!S().dataBuilt) return true;
         auto v = ReadReal(text);
         if (!v) return false;
         // Stored exactly as read, and the validation windows stay open. The modified flag comes
         // from the textEdited connection made in add.
         S().simSettings.probabilityThreshold = *v;
         txtSimProbabilityThreshold->setText(ToQt(ZText(*v)));
         return true;
       },
       [] { return ZText(S().simSettings.probabilityThreshold); }});
}

// Steps write the settings directly and bypass the boxes' commits. As setText does not emit
// textEdited, each handler has to mark the project itself.
void frmKrig::ConnectSpins() {
  // A click of a spin button moves the stored setting by one step within its limits; when it
  // moved, the cross-validation results are stale and the project is modified.
  auto hook = [this](const SpinButtons& spin, std::function<void(bool up)> click) {
    connect(spin.up, &QToolButton::clicked, this, [click] { click(true); });
    connect(spin.down, &QToolButton::clicked, this, [click] { click(false); });
  };
  // Builds the usual click handler. Step and limits are functions so that they are evaluated at
  // each click: one setting's limit may be another setting that has moved since. For a
  // discretisation of 10, up with step 1 and limits 2 to 64 stores 11, rewrites the box and closes
  // the validation windows.
  auto stepper = [](QLineEdit* box, std::function<double()> get, std::function<void(double)> put,
                    std::function<double()> step, std::function<double()> lo, std::function<double()> hi,
                    std::function<std::string(double)> text, bool alwaysRewrite) {
    return [=](bool up) {
      const double old = get();
      // An empty result means there is no step to take, and the setting is left alone. The start
      // is the stored value, not the text in the box.
      if (auto v = StepWithin(old, step(), up, lo(), hi())) put(*v);
      // With alwaysRewrite, the box is reset to the stored value even when the setting stayed put,
      // which replaces any unfinished typing.
      if (get() != old || alwaysRewrite) box->setText(ToQt(text(get())));
      // Reads the setting back instead of trusting the computed step, because put may be a
      // function with rules of its own, as for the mean.
      if (get() != old) CloseAndMark();
    };
  };
  auto one = [] { return 1.0; };
  // Looked up at each click, so the step follows the number format chosen in the preferences.
  auto zStep = [] { return SpinStepForFormat(S().preferences.fmtZOriginal); };
  // Wraps a constant as a function, the form in which stepper takes its limits.
  auto c = [](double v) { return [v] { return v; }; };
  auto wholeText = [](double v) { return Whole(static_cast<long>(v)); };

  // The mean and the cutoff are unset (-999) and their boxes empty until the data are built,
  // and the cutoff's limits are the data's: a step before then would store a value made from
  // the marker, which the build would then keep instead of deriving the data's own.
  auto withData = [](std::function<void(bool)> click) {
    return [click](bool up) {
      if (S().dataBuilt) click(up);
    };
  };
  // The mean has no data limits, so both ends are the no-limit constant; the cutoff below uses the
  // data's minimum and maximum.
  hook(updSimpleKrigingMean,
       withData(stepper(txtSimpleKrigingMean, [] { return K().skMean; }, [](double v) { TypeSimpleKrigingMean(v); },
                        zStep, c(-kNoLimit), c(kNoLimit), ZText, true)));
  hook(updKrigCutoff, withData(stepper(txtKrigCutoff, [] { return K().cutoffs[0]; },
                                       [](double v) { K().cutoffs[0] = v; }, zStep,
                                       [] { return S().statsZOriginal.minimum; },
                                       [] { return S().statsZOriginal.maximum; }, ZText, false)));
  // Steps the integer as a double and casts it back; within 2 to 64 that loses nothing.
  auto disc = [&](QLineEdit* box, const SpinButtons& spin, std::function<std::int32_t&()> f) {
    hook(spin, stepper(box, [f] { return static_cast<double>(f()); },
                       [f](double v) { f() = static_cast<std::int32_t>(v); }, one, c(2), c(64), wholeText, true));
  };
  disc(txtKrigDiscretizationGridX, updKrigDiscretizationGridX, []() -> std::int32_t& { return K().discretizationX; });
  disc(txtKrigDiscretizationGridY, updKrigDiscretizationGridY, []() -> std::int32_t& { return K().discretizationY; });
  disc(txtCoKrigDiscretizationGridX, updCoKrigDiscretizationGridX,
       []() -> std::int32_t& { return C().discretizationX; });
  disc(txtCoKrigDiscretizationGridY, updCoKrigDiscretizationGridY,
       []() -> std::int32_t& { return C().discretizationY; });
  // The upper limit is the greatest 32-bit integer, so the cast back from double cannot overflow.
  hook(updNSimulations,
       stepper(txtNSimulations, [] { return static_cast<double>(S().simSettings.nSimulations); },
               [](double v) { S().simSettings.nSimulations = static_cast<std::int32_t>(v); }, one, c(1), c(2147483647),
               PlainNumber, true));
  hook(updMultigrids, stepper(txtNMultiGrids, [] { return static_cast<double>(S().simSettings.nMultigrids); },
                              [](double v) { S().simSettings.nMultigrids = static_cast<std::int32_t>(v); }, one, c(0),
                              c(100), PlainNumber, true));
  hook(updPower, stepper(txtPower, [] { return S().idwSettings.power; }, [](double v) { S().idwSettings.power = v; },
                         one, c(0), c(100), PlainNumber, false));
  // Written out by hand because the rewrite depends on the direction, which stepper's single
  // alwaysRewrite flag cannot express.
  hook(updSmoothing, [box = txtSmoothing](bool up) {
    // Up always rewrites the text; down only when it moved.
    const double old = S().idwSettings.smoothing;
    if (auto v = StepWithin(old, 1, up, 0, kNoLimit)) S().idwSettings.smoothing = *v;
    if (up || S().idwSettings.smoothing != old) box->setText(ToQt(PlainNumber(S().idwSettings.smoothing)));
    if (S().idwSettings.smoothing != old) CloseAndMark();
  });

  for (int t = 0; t < 2; ++t) {
    SearchControls& sc = search[t];
    auto maxOf = [t]() -> std::int32_t& { return t == 0 ? K().maxNeighbors : C().maxNeighbors; };
    auto minOf = [t]() -> std::int32_t& { return t == 0 ? K().minNeighbors : C().minNeighbors; };
    // The lower limit is the current minimum, and the minimum's upper limit is the current
    // maximum, so stepping cannot make the pair cross. With both at 5, the maximum cannot go down
    // nor the minimum up until the other one moves.
    hook(sc.updMaxNeighbors, stepper(sc.txtMaxNeighbors, [maxOf] { return static_cast<double>(maxOf()); },
                                     [maxOf](double v) { maxOf() = static_cast<std::int32_t>(v); }, one,
                                     [minOf] { return static_cast<double>(minOf()); }, c(kMaxSearchNeighbors),
                                     wholeText, false));
    hook(sc.updMinNeighbors, stepper(sc.txtMinNeighbors, [minOf] { return static_cast<double>(minOf()); },
                                     [minOf](double v) { minOf() = static_cast<std::int32_t>(v); }, one, c(1),
                                     [maxOf] { return static_cast<double>(maxOf()); }, wholeText, false));
    auto octant = [t]() -> std::int32_t& { return t == 0 ? K().octantMax : C().octantMax; };
    hook(sc.updSearchOctantMaximum,
         stepper(sc.txtSearchOctantMaximum, [octant] { return static_cast<double>(octant()); },
                 [octant](double v) { octant() = static_cast<std::int32_t>(v); }, one, c(1), c(2147483647), wholeText,
                 true));
    auto limit = [t] { return t == 0 ? S().semLagSettingsZ.maxDistance : S().semLagSettingsZ2.maxDistance; };
    auto distance = [&, limit](QLineEdit* box, const SpinButtons& spin, std::function<double&()> f) {
      // Has no old-against-new test: a returned value counts as a move, and an empty one leaves
      // setting, box and validation windows untouched. The limit is read at the click, so it fits
      // the data then loaded.
      hook(spin, [box, f, limit](bool up) {
        const double old = f();
        if (auto v = DistanceSpin(old, SpinStepForFormat(S().preferences.fmtX), up, limit())) {
          f() = *v;
          box->setText(ToQt(Distance(f())));
          CloseAndMark();
        }
      });
    };
    distance(sc.txtSearchRadius, sc.updSearchRadius,
             [t]() -> double& { return t == 0 ? K().searchRadius : C().searchRadius; });
    distance(sc.txtSearchRadiusLength, sc.updSearchRadiusLength,
             [t]() -> double& { return t == 0 ? K().searchLength : C().searchLength; });
    distance(sc.txtSearchRadiusWidth, sc.updSearchRadiusWidth,
             [t]() -> double& { return t == 0 ? K().searchWidth : C().searchWidth; });
    // The angle steps from the whole degree its box shows, so a stored 45.6 (shown as 46)
    // goes on to 47, and wraps around the circle; the cross-validation results stay, as the
    // run they came from used its own angle.
    hook(sc.updSearchAngle, [this, t, box = sc.txtSearchAngle](bool up) {
      double& a = t == 0 ? K().searchAngle : C().searchAngle;
      SetBusy(true);
      // Starts from the box's resting text rather than from the stored angle, so the degree mark
      // is needed to read it. The result replaces any decimals the setting held.
      a = AngleSpin(FromQt(TextEntryShownText(box)), S().degreeMark, up);
      box->setText(ToQt(AngleText(a, S().degreeMark)));
      BringToFront(this);
      Changed();
      SetBusy(false);
    });
  }
}

}  // namespace zq
