// The variogram model windows.
#include "models/frmModel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "autocorrelation/frmAutocor.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "interpolation/engine_hooks.h"
#include "platform/chart_output.h"
#include "platform/dialog_runner_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"
#include "variogram_graphs/autocor_hooks.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq {

namespace {

// A QPointer turns null by itself when its dialog is destroyed, so Current cannot hand out a
// dangling pointer.
QPointer<frmModel>& Open() {
  static QPointer<frmModel> open;
  return open;
}

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

// The name becomes the dialog's object name, under which its position is saved and restored, so
// the two kinds of window keep separate positions.
const char* WindowName(bool anisotropic) { return anisotropic ? "frmModelAniso" : "frmModelIso"; }
const char* WindowTitle(bool anisotropic) {
  return anisotropic ? "Anisotropic Variogram Model" : "Isotropic Variogram Model";
}

// The charts that show the model: those of the autocorrelation window (drawn without it when
// it is not loaded) and of the expanded variogram window when loaded.
void RedrawModelCharts(AnalysisVariable v, bool anisotropic) {
  // The anisotropic model is redrawn in four directions, the isotropic one in a single call with
  // -1. Each call goes through the loaded window if there is one, otherwise straight to the
  // drawing.
  frmAutocor* w = frmAutocor::Existing(v);
  const std::vector<int> directions = anisotropic ? std::vector<int>{0, 45, 90, 135} : std::vector<int>{-1};
  for (int d : directions) {
    if (w && w->isLoaded()) w->DrawKind(1, d);
    else DrawAutocorCharts(v, 1, d);
  }
  frmAutocorgraph::RedrawLoaded(v, 1);
}

void RefreshShownInterpolationWindow() {
  frmTop* top = frmTop::Instance();
  // A loaded but hidden window is left alone, as is the case of no main window.
  ChildWindow* krig = top ? top->findLoaded("frmKrig") : nullptr;
  if (krig && krig->isShown()) CallHook(EngineHooks().loadKrigingWindow);
}

ModelEditor::Hooks EditorHooks() {
  ModelEditor::Hooks h;
  h.redrawCharts = RedrawModelCharts;
  h.refreshInterpolationWindow = RefreshShownInterpolationWindow;
  return h;
}

// The style's view of a slider as it draws it (the slider's own is not reachable from outside).
QStyleOptionSlider SliderOption(const QSlider* s) {
  QStyleOptionSlider o;
  o.initFrom(s);
  o.subControls = QStyle::SC_None;
  o.activeSubControls = QStyle::SC_None;
  o.orientation = s->orientation();
  o.minimum = s->minimum();
  o.maximum = s->maximum();
  o.tickPosition = s->tickPosition();
  o.tickInterval = s->tickInterval();
  const bool rightToLeft = s->layoutDirection() == Qt::RightToLeft;
  // A plain horizontal slider is not upside down and a plain vertical one is, since its maximum is
  // at the top. For a horizontal slider, right-to-left layout and inverted appearance cancel each
  // other.
  o.upsideDown = s->orientation() == Qt::Horizontal ? s->invertedAppearance() != rightToLeft : !s->invertedAppearance();
  // Right-to-left layout is already counted in upsideDown; passing it here as well would mirror
  // the handle twice.
  o.direction = Qt::LeftToRight;
  o.sliderPosition = s->sliderPosition();
  o.sliderValue = s->value();
  o.singleStep = s->singleStep();
  o.pageStep = s->pageStep();
  if (s->orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
  return o;
}

// The position of a slider's handle moved `pixels` along its track from `position`, as a drag
// of the handle moves it; no pixels, the position itself.
int PositionMovedBy(const QSlider* s, int position, int pixels) {
  // Going to pixels and back loses precision. With 1000 steps over 200 pixels, 503 would come back
  // as a multiple of 5, so a drag returned to its start must skip the conversion.
  if (pixels == 0) return position;
  const QStyleOptionSlider o = SliderOption(s);
  const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, s);
  const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
  const bool horizontal = s->orientation() == Qt::Horizontal;
  // The handle's edge can travel the groove less the handle's own length; both conversions below
  // must use this same span.
  const int span = horizontal ? groove.width() - handle.width() : groove.height() - handle.height();
  const int at = QStyle::sliderPositionFromValue(o.minimum, o.maximum, position, span, o.upsideDown) + pixels;
  // The clamp stops a drag beyond the track at its end.
  return QStyle::sliderValueFromPosition(o.minimum, o.maximum, std::clamp(at, 0, span), span, o.upsideDown);
}

// The order is shared with boxes_, sliders_, tips_ and pressed_. SliderMoved and SliderTip index
// those arrays by casting a ModelParameter to int, so the enumerators must number 0 to 3 in this
// same order.
constexpr ModelParameter kParameters[4] = {ModelParameter::Nugget, ModelParameter::Sill, ModelParameter::RangeMajor,
                                          ModelParameter::RangeMinor};

}  // namespace

frmModel* frmModel::Current() { return Open(); }

void frmModel::ShowModal(AnalysisVariable v, bool anisotropic, QWidget* parent) {
  if (!parent) parent = frmTop::Instance();
  // The dialog lives on the stack for the length of the modal loop. Open must be cleared before
  // the menu is rebuilt, because the dialog still exists then and the QPointer would not yet be
  // null.
  frmModel dialog(v, anisotropic, parent);
  Open() = &dialog;
  RunModalDialog(dialog);
  Open() = nullptr;
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
}

frmModel::frmModel(AnalysisVariable v, bool anisotropic, QWidget* parent)
    : QDialog(parent), editor_(v, anisotropic, EditorHooks()) {
  setObjectName(WindowName(anisotropic));
  SetHelpContext(this, anisotropic ? 189 : 188);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  // Needs editor_ already constructed, since it asks whether the model is anisotropic. Load comes
  // after it because Apply writes into the controls made here.
  BuildControls();
  SetWindowCaption();
  // Setting a slider emits valueChanged, which would otherwise be taken for a move by the user and
  // written back to the model.
  settingControls_ = true;
  Apply(editor_.Load());
  settingControls_ = false;
  cmdPrint->setEnabled(editor_.workingModel.fitted);
  // The window follows its layout's size hint and cannot be resized; the layout exists once
  // BuildControls has run.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmModel::~frmModel() = default;

void frmModel::BuildControls() {
  const bool aniso = editor_.anisotropic();
  boxModel = new QComboBox(this);
  boxModel->setObjectName("boxModel");
  for (const char* name : {"Linear", "Spherical", "Exponential", "Gaussian"}) boxModel->addItem(name);
  auto* typeLabel = new QLabel("Variogram Model Type", this);
  typeLabel->setObjectName("Label1");
  typeLabel->setBuddy(boxModel);

  auto box = [this](const char* name) {
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignRight);
    b->setFixedWidth(96);
    return b;
  };
  auto slider = [this](const char* name) {
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(name);
    // Positions run from 0 to 1000 whatever the parameter's unit; editor_ translates between a
    // position and a value.
    s->setRange(0, 1000);
    s->setTickInterval(200);
    s->setTickPosition(QSlider::TicksBelow);
    s->setSingleStep(1);
    s->setPageStep(10);
    s->setMinimumWidth(220);
    return s;
  };
  txtNugget = box("txtNugget");
  txtSill = box("txtSill");
  txtRangeMajor = box("txtRangeMajor");
  sldNugget = slider("sldNugget");
  sldSill = slider("sldSill");
  sldRangeMajor = slider("sldRangeMajor");
  if (aniso) {
    txtRangeMinor = box("txtRangeMinor");
    sldRangeMinor = slider("sldRangeMinor");
  }
  // In an isotropic window the fourth box and slider are null, so loops over these arrays test
  // each element before using it.
  boxes_ = {txtNugget, txtSill, txtRangeMajor, txtRangeMinor};
  sliders_ = {sldNugget, sldSill, sldRangeMajor, sldRangeMinor};

  auto* params = new QGridLayout;
  params->setHorizontalSpacing(8);
  params->addWidget(typeLabel, 0, 0);
  params->addWidget(boxModel, 0, 1);
  std::vector<QLabel*> captions = {typeLabel};
  // Builds one parameter row and collects its caption, because the column width is worked out from
  // all of them below.
  auto row = [&](int r, const char* name, const char* caption, QLineEdit* b, QSlider* s) {
    auto* l = new QLabel(caption, this);
    captions.push_back(l);
    l->setObjectName(name);
    l->setBuddy(b);
    params->addWidget(l, r, 0);
    params->addWidget(b, r, 1);
    params->addWidget(s, r, 2);
  };
  row(1, "Label0", "Nugget Variance (Co)", txtNugget, sldNugget);
  auto* structural = new QLabel("Structural Variance", this);
  structural->setObjectName("Label3");
  QFont bold = structural->font();
  bold.setBold(true);
  structural->setFont(bold);
  params->addWidget(structural, 2, 0, 1, 3);
  row(3, "Label5", "Sill (Co+C)", txtSill, sldSill);
  row(4, "Label2", aniso ? "Range Major" : "Range (A)", txtRangeMajor, sldRangeMajor);
  if (aniso) row(5, "Label4", "Range Minor", txtRangeMinor, sldRangeMinor);
  // The captions' column as wide as their drawn texts: the size hint of a label in this
  // fractional point size fell a pixel or two short and cut the last letter ("Typ").
  int captionWidth = 0;
  for (QLabel* l : captions) {
    // The ampersand marks a shortcut key and is not drawn, so it must not count towards the width.
    // An advance of 118.3 gives 119 + 4 = 123 pixels.
    const QString text = QString(l->text()).remove('&');
    captionWidth = std::max(captionWidth, static_cast<int>(std::ceil(QFontMetricsF(l->font()).horizontalAdvance(text))) + 4);
  }
  params->setColumnMinimumWidth(0, captionWidth);

  // The goodness of fit of the selected type and of the best automatic fit.
  auto value = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setMinimumWidth(90);
    return l;
  };
  auto* SSFrame3 = new QGroupBox("This Fit", this);
  SSFrame3->setObjectName("SSFrame3");
  lblFormula = new QLabel("Model:", SSFrame3);
  lblFormula->setObjectName("lblFormula");
  lblSillProportion = new QLabel("Proportion (C/[Co+C]):", SSFrame3);
  lblSillProportion->setObjectName("lblSillProportion");
  lblR2 = new QLabel("r2:", SSFrame3);
  lblR2->setObjectName("lblR2");
  lblRSS = new QLabel("Residual SS:", SSFrame3);
  lblRSS->setObjectName("lblRSS");
  lblModelThisFit = value("lblModelThisFit");
  lblSillProportionThisFit = value("lblSillProportionThisFit");
  lblR2ThisFit = value("lblR2ThisFit");
  lblRSSThisFit = value("lblRSSThisFit");
  auto* thisFit = new QGridLayout(SSFrame3);
  const std::array<QLabel*, 4> titles = {lblFormula, lblSillProportion, lblR2, lblRSS};
  const std::array<QLabel*, 4> thisValues = {lblModelThisFit, lblSillProportionThisFit, lblR2ThisFit, lblRSSThisFit};
  for (int i = 0; i < 4; ++i) {
    thisFit->addWidget(titles[i], i, 0);
    thisFit->addWidget(thisValues[i], i, 1);
  }
  auto* SSFrame2 = new QGroupBox("AutoFit", this);
  SSFrame2->setObjectName("SSFrame2");
  lblModelAutoFit = value("lblModelAutoFit");
  lblSillProportionAutoFit = value("lblSillProportionAutoFit");
  lblR2AutoFit = value("lblR2AutoFit");
  lblRSSAutoFit = value("lblRSSAutoFit");
  auto* autoFit = new QVBoxLayout(SSFrame2);
  for (QLabel* l : {lblModelAutoFit, lblSillProportionAutoFit, lblR2AutoFit, lblRSSAutoFit}) autoFit->addWidget(l);
  auto* fits = new QHBoxLayout;
  fits->addWidget(SSFrame3, 3);
  fits->addWidget(SSFrame2, 2);

  cmdExit = new QPushButton("&OK", this);
  cmdExit->setObjectName("cmdExit");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdRefit = new QPushButton("&Autofit", this);
  cmdRefit->setObjectName("cmdRefit");
  cmdPrint = new QPushButton("&Print", this);
  cmdPrint->setObjectName("cmdPrint");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdExit, cmdCancel, cmdRefit, cmdPrint}) buttons->addWidget(b);
  // The stretch goes in after the second button, which leaves OK and Cancel on the left and
  // Autofit and Print on the right.
  buttons->insertStretch(2);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  layout->addLayout(params);
  layout->addLayout(fits);
  layout->addLayout(buttons);

  // The activated signal comes from a choice by the user and not from setCurrentIndex, so Apply
  // can set the list without selecting the type again.
  connect(boxModel, &QComboBox::activated, this, [this](int index) { boxModel_Click(index); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdRefit, &QPushButton::clicked, this, [this] { cmdRefit_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  for (int k = 0; k < 4; ++k) {
    QSlider* s = sliders_[k];
    if (!s) continue;
    const ModelParameter p = kParameters[k];
    // Dragged: the box follows; settled (released, or a key or a click on the track): the
    // model follows. A handle let go at the position it was pressed at has moved nothing, and
    // sets nothing: the box and the tip show again what they showed at the press.
    connect(s, &QSlider::valueChanged, this, [this, s, p](int position) {
      // Changes made by the program are ignored here. While the handle is held the move is
      // unsettled; a key or a click on the track arrives with the handle up and settles at once.
      if (!settingControls_) SliderMoved(p, position, !s->isSliderDown());
    });
    // Keeps the position together with the exact text and tip, since a position alone cannot give
    // back a typed value that falls between two steps.
    connect(s, &QSlider::sliderPressed, this,
            [this, s, k] { pressed_[k] = {s->value(), boxes_[k]->text(), tips_[k]}; });
    connect(s, &QSlider::sliderReleased, this, [this, s, p, k] {
      // Pressed at 400, dragged to 450 and released there, the model takes the new value. Dragged
      // back to 400 before the release, the text from the press returns and Settle is not called.
      if (s->value() != pressed_[k].position) {
        SliderMoved(p, s->value(), true);
        return;
      }
      boxes_[k]->setText(pressed_[k].boxText);
      tips_[k] = pressed_[k].tip;
    });
    // The textEdited signal comes from typing and not from setText, so values written by the
    // program do not mark the parameters as changed.
    connect(boxes_[k], &QLineEdit::textEdited, this, [] { State().parametersChanged = true; });
  }

  setTabOrder(boxModel, txtNugget);
  setTabOrder(txtNugget, sldNugget);
  setTabOrder(sldNugget, txtSill);
  setTabOrder(txtSill, sldSill);
  setTabOrder(sldSill, txtRangeMajor);
  setTabOrder(txtRangeMajor, sldRangeMajor);
  QWidget* last = sldRangeMajor;
  // The minor range goes in between the major range and the buttons, and last carries the chain on
  // in either case.
  if (aniso) {
    setTabOrder(sldRangeMajor, txtRangeMinor);
    setTabOrder(txtRangeMinor, sldRangeMinor);
    last = sldRangeMinor;
  }
  setTabOrder(last, cmdExit);
  setTabOrder(cmdExit, cmdCancel);
  setTabOrder(cmdCancel, cmdRefit);
  setTabOrder(cmdRefit, cmdPrint);

  setMouseTracking(true);
  // The dialog filters itself too, so that its bare background can clear the status line.
  for (QWidget* w : std::initializer_list<QWidget*>{this, cmdExit, cmdCancel, cmdRefit, cmdPrint, lblR2, lblRSS,
                                                    lblSillProportion, txtNugget, txtSill, txtRangeMajor})
    w->installEventFilter(this);
  if (txtRangeMinor) txtRangeMinor->installEventFilter(this);
  // The sliders need the filter for more than hints: it is what catches a press aimed at a handle
  // that a typed entry has just moved.
  for (QSlider* s : sliders_)
    if (s) s->installEventFilter(this);
  InstallEntries();
}

// Connects each box to the editor: typed text is parsed, given to Enter, and the resulting view is
// shown. It must run after boxes_ and sliders_ are filled.
void frmModel::InstallEntries() {
  for (int k = 0; k < 4; ++k) {
    QLineEdit* b = boxes_[k];
    if (!b) continue;
    const ModelParameter p = kParameters[k];
    TextEntryRules rules;
    rules.keys = EntryKeys::Real;
    rules.check = [this, b, p](const QString& text) {
      const auto entry = TextToNumber(text.toStdString());
      // Not a number: the text the box had comes back, without a message.
      if (!entry) return EntryVerdict::Refuse();
      // The number goes to the editor before any control changes; if the model type is not known
      // the entry is refused and the controls stay as they are.
      const ModelEditor::EntryOutcome out = editor_.Enter(p, *entry);
      if (!out.typeKnown) return EntryVerdict::Refuse();
      // The positions are noted before Apply moves the sliders, so that NotePressOnMovedHandle can
      // tell which ones the entry moved. The k of this loop is its own, not the box's.
      std::array<int, 4> positions{};
      for (int k = 0; k < 4; ++k) positions[k] = sliders_[k] ? sliders_[k]->value() : 0;
      settingControls_ = true;
      b->setText(ToQt(out.boxText));
      // Comes after the box's own text, so a text for this box in the view has the last word.
      if (out.view) Apply(*out.view);
      settingControls_ = false;
      NotePressOnMovedHandle(positions);
      return EntryVerdict::Accept();
    };
    // Both texts are asked of the editor when needed rather than stored, so they follow the model
    // after a refit or a slider move.
    rules.shownText = [this, p] { return ToQt(editor_.BoxText(p)); };
    rules.fullText = [this, p] { return ToQt(editor_.FullText(p)); };
    InstallTextEntry(b, rules);
  }
}

void frmModel::NotePressOnMovedHandle(const std::array<int, 4>& positions) {
  // The box is being left for a slider by a press of the mouse button (the keyboard has gone
  // to the slider already, the press has yet to reach it). When the entry moved that slider,
  // the press was aimed at the handle where it stood before: beside the handle now, it would
  // count as a page step, and a drag would set the value under the pointer, away from the
  // value typed; on the handle still, the slider would take it from where the pointer is on
  // the handle, not from the value typed. The press takes hold of the handle where the entry
  // put it instead (eventFilter).
  if (QGuiApplication::mouseButtons() == Qt::NoButton) return;
  // A slider is marked when it has the keyboard and its value changed. If the entry moved it from
  // 300 to 620 the coming press is treated specially; if it stayed at 300 the press goes through
  // as usual.
  QWidget* to = QApplication::focusWidget();
  for (int k = 0; k < 4; ++k)
    if (sliders_[k] && sliders_[k] == to && sliders_[k]->value() != positions[k]) pressAimedAway_[k] = true;
}

// ---------------------------------------------------------------- display

void frmModel::SetSlider(QSlider* slider, int position) {
  // The old flag is put back rather than cleared, so a call made inside a guarded stretch does not
  // end that guard early.
  const bool was = settingControls_;
  settingControls_ = true;
  slider->setValue(position);
  settingControls_ = was;
}

// Shows what the view holds. Fields without a value leave their controls untouched, so the editor
// can return a partial view after a small change.
void frmModel::Apply(const ModelView& view) {
  const bool was = settingControls_;
  settingControls_ = true;
  for (int k = 0; k < 4; ++k)
    if (boxes_[k] && view.boxes[k]) boxes_[k]->setText(ToQt(*view.boxes[k]));
  auto label = [](QLabel* l, const std::optional<std::string>& text) {
    if (text) l->setText(ToQt(*text));
  };
  label(lblR2ThisFit, view.r2);
  label(lblRSSThisFit, view.rss);
  label(lblSillProportionThisFit, view.proportion);
  label(lblModelThisFit, view.modelName);
  label(lblR2AutoFit, view.autoR2);
  label(lblRSSAutoFit, view.autoRss);
  label(lblSillProportionAutoFit, view.autoProportion);
  label(lblModelAutoFit, view.autoModelName);
  // These are the captions beside the values, not the values themselves.
  if (view.blankTitles)
    for (QLabel* l : {lblR2, lblRSS, lblSillProportion}) l->clear();
  if (view.listIndex) boxModel->setCurrentIndex(*view.listIndex);
  // Unlike the optional fields, this one is applied with each view, so a view must carry the right
  // state even when it changes little else.
  cmdPrint->setEnabled(view.printEnabled);
  for (int k = 0; k < 4; ++k)
    if (sliders_[k] && view.sliders[k]) {
      sliders_[k]->setValue(view.sliders[k]->position);
      tips_[k] = ToQt(view.sliders[k]->tip);
    }
  settingControls_ = was;
}

QString frmModel::SliderTip(ModelParameter p) const { return tips_[static_cast<int>(p)]; }

// ---------------------------------------------------------------- controls

void frmModel::boxModel_Click(int listIndex) {
  // Without a view from the editor the window stays as it is.
  if (const auto view = editor_.SelectType(listIndex)) Apply(*view);
}

// Works in two stages: Scroll turns the position into text for the box and tip on each move, and
// Settle passes the result to the model once the move is over.
void frmModel::SliderMoved(ModelParameter p, int position, bool settled) {
  const int k = static_cast<int>(p);
  QSlider* s = sliders_[k];
  QLineEdit* b = boxes_[k];
  if (!s || !b) return;
  if (const auto scroll = editor_.Scroll(p, position)) {
    b->setText(ToQt(scroll->boxText));
    // The editor may hold the handle at another position than the one asked for. SetSlider puts it
    // there under the guard, so the correction does not come back as a further move.
    if (scroll->heldPosition) SetSlider(s, *scroll->heldPosition);
    tips_[k] = ToQt(scroll->tip);
    if (s->isVisible()) {
      // The tip rides above the slider's handle while it moves.
      const QStyleOptionSlider option = SliderOption(s);
      const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
      QToolTip::showText(s->mapToGlobal(handle.topLeft()), tips_[k], s);
    }
  }
  if (!settled) return;
  std::string shown;
  // Settle takes the text of the box, not the slider's position, so the model gets the value the
  // user sees.
  const auto view = editor_.Settle(p, b->text().toStdString(), shown);
  b->setText(ToQt(shown));
  if (view) Apply(*view);
}

void frmModel::cmdExit_Click() {
  // The OK button's shortcut or the Enter key can act while a box still has the keyboard, so
  // pending text is committed before the editor closes on its values.
  CommitTextEntry(focusWidget());
  editor_.Ok();
  Close(QDialog::Accepted);
}

void frmModel::cmdCancel_Click() {
  // The controls and the model's charts are brought back by the editor before the window goes
  // away; text still being typed is not committed.
  Apply(editor_.Cancel());
  Close(QDialog::Rejected);
}

void frmModel::cmdRefit_Click() {
  // Pending text is committed first, so it cannot be applied later over the fitted values.
  CommitTextEntry(focusWidget());
  Apply(editor_.Autofit());
}

void frmModel::cmdPrint_Click() {
  QPrinter printer(QPrinter::HighResolution);
  // Leaving the print dialog without printing ends here, before a painter is opened on the
  // printer.
  if (!RunChartPrintDialog(printer, *this)) return;
  printer.setDocName(windowTitle());
  QPainter painter;
  if (!painter.begin(&printer)) {
    MsgBox("Printer problem: Cannot access requested printer; please ensure it is on line and available.",
           titles::PrintingAlert, MsgButtons::OK, MsgIcon::Warning);
    return;
  }
  // The window as the screen shows it, across most of the page's width.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // On a page 4800 pixels wide, a window of 600 is scaled by 0.8 * 4800 / 600 = 6.4 to a width of
  // 3840. The lower limit of 1 avoids a division by zero.
  const double scale = 0.8 * page.width() / std::max(1, width());
  // Moved before scaling, so the left margin of a tenth is in page pixels; in the other order it
  // would be multiplied by the scale.
  painter.translate(0.1 * page.width(), 0);
  painter.scale(scale, scale);
  render(&painter);
  painter.end();
}

// Escape and the title bar's close button reach a QDialog through reject, so both act as Cancel
// and the editor gets to undo its changes.
void frmModel::reject() { cmdCancel_Click(); }

void frmModel::Close(int result) {
  // Saved while the window is still open, since done hides it and ends the modal loop.
  SaveDialogPosition(*this, objectName());
  done(result);
}

// ---------------------------------------------------------------- window

void frmModel::SetWindowCaption() {
  SetAnalysisWindowCaption(this, WindowTitle(editor_.anisotropic()), VariableLetter(editor_.variable()));
}

void frmModel::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, such as a return from minimised; restoring
  // then would move a window the user has already placed.
  if (!event->spontaneous()) RestoreDialogPosition(*this, objectName());
  SetTooltips();
  QDialog::showEvent(event);
}

void frmModel::changeEvent(QEvent* event) {
  // The event also comes when the window loses activation, hence the second test. Refreshing here
  // picks up a tooltip preference changed meanwhile.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetTooltips();
  QDialog::changeEvent(event);
}

void frmModel::SetTooltips() {
  const bool on = State().preferences.ToolTips;
  const bool aniso = editor_.anisotropic();
  const std::string deg = State().degreeMark;
  const double axis = editor_.PrincipalAxis();
  // The minor axis is perpendicular to the major one: a principal axis of 30 degrees gives 30 and
  // 120.
  const std::string a = FormatNumber(axis, "0"), b = FormatNumber(axis + 90, "0");
  auto tip = [on](QWidget* w, const std::string& text) {
    // An empty text removes a tip set earlier, so turning the preference off takes effect at the
    // next refresh. The null test covers the minor range's controls in an isotropic window.
    if (w) w->setToolTip(on ? ToQt(text) : QString());
  };
  tip(cmdPrint, " Print parameters");
  tip(cmdCancel, " Close window without saving changes");
  tip(cmdExit, " Close window and save changes");
  tip(cmdRefit, " Perform an automatic best-fit analysis");
  tip(sldNugget, " Adjust nugget variance");
  tip(sldSill, " Adjust sill value");
  tip(sldRangeMajor, aniso ? " Adjust range for major or principal axis (" + a + deg + ")" : " Adjust variogram range");
  tip(sldRangeMinor, " Adjust range for minor or perpendicular axis (" + b + deg + ")");
  tip(txtNugget, " Enter nugget variance");
  tip(txtSill, " Enter sill value");
  tip(txtRangeMajor, aniso ? " Enter range for major or principal axis (" + a + deg + ")" : " Enter variogram range");
  tip(txtRangeMinor, " Enter range for minor or perpendicular axis (" + b + deg + ")");
  tip(lblR2, " r2 for regression of actual vs. modeled values");
  tip(lblRSS, " Residual sums of squares for regression of actual vs. modeled values");
  tip(lblSillProportion, " Proportion of variance spatially structured");
  tip(lblFormula, " Model type for this fit");
  tip(boxModel, " Choose a variogram model type");
}

std::string frmModel::HintOf(QObject* w) const {
  const bool aniso = editor_.anisotropic();
  const std::string deg = State().degreeMark;
  const double axis = editor_.PrincipalAxis();
  if (w == cmdExit) return "Exit variogram model window with changes intact";
  if (w == cmdCancel) return "Discard changes and close window";
  if (w == cmdRefit) return "Automatically refit variogram models using best-fit regression analysis";
  if (w == cmdPrint) return "Print model parameters (window image)";
  if (w == lblR2) return "Regression coefficient for model fit";
  if (w == lblRSS) return "Residual Sums of Squares for model fit";
  if (w == lblSillProportion) return "Proportion of variance that is spatially dependent";
  if (w == txtNugget) return "Nugget variance term (Co)";
  if (w == txtSill)
    return aniso ? "Sill (Co + C) parameter for variogram model" : "Co + C (sill) parameter for variogram model";
  if (w == txtRangeMajor)
    return aniso ? "Effective range along the major or principal axis (" + FormatNumber(axis, "0") + deg + ")"
                 : "Effective range for variogram model";
  if (txtRangeMinor && w == txtRangeMinor)
    return "Effective range along the minor or perpendicular axis (" + FormatNumber(axis + 90, "0") + deg + ")";
  // An empty result means no hint; eventFilter then leaves the status line alone unless the
  // pointer is on the dialog's own background.
  return {};
}

void frmModel::DragFromAimedPress(int k, QPoint at) {
  QSlider* s = sliders_[k];
  // Measured from the press, not from the last move, so rounding to whole steps does not add up
  // during the drag.
  const QPoint moved = at - aimedDrag_[k].from;
  const int pixels = s->orientation() == Qt::Horizontal ? moved.x() : moved.y();
  // The handle counts as held from the first real movement. Setting it down emits sliderPressed,
  // which records the position and the typed text for the release to compare with; a press without
  // movement changes nothing.
  if (!s->isSliderDown()) {
    if (pixels == 0) return;
    s->setSliderDown(true);
  }
  // Moves the handle from the position the entry gave it, so the pointer's place on the handle
  // does not matter. Back at the starting pixel, that exact position returns.
  s->setSliderPosition(PositionMovedBy(s, aimedDrag_[k].position, pixels));
}

// Handles the press that follows a typed entry in three steps: pressAimedAway_ marks it as
// expected, the press turns it into aimedDrag_, and moves drag the handle until the release or a
// loss of focus. Other slider events pass on to the slider.
bool frmModel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  for (int k = 0; k < 4; ++k) {
    QSlider* s = sliders_[k];
    if (!s || watched != s) continue;
    if (pressAimedAway_[k] && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
      // The press that took the typed entry gives the slider the keyboard and takes hold of
      // the handle where the entry put it: by itself it sets nothing, and a drag moves the
      // handle from there as far as the pointer moves from the press.
      pressAimedAway_[k] = false;
      const auto* press = static_cast<QMouseEvent*>(event);
      // Another button starts no drag, but its press is swallowed as well, so the slider does not
      // see it.
      if (press->button() == Qt::LeftButton) aimedDrag_[k] = {true, press->position().toPoint(), s->value()};
      return true;
    }
    if (aimedDrag_[k].held) {
      if (type == QEvent::MouseMove) {
        DragFromAimedPress(k, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
      }
      if (type == QEvent::MouseButtonRelease || type == QEvent::FocusOut) {
        aimedDrag_[k].held = false;
        // Lifting the handle emits sliderReleased, which settles the new value or puts back the
        // recorded text. Without it the slider would stay held after the drag.
        if (s->isSliderDown()) s->setSliderDown(false);
        // The release is consumed, as the slider never saw its press. A loss of focus goes on to
        // the slider, which still has to handle it.
        if (type == QEvent::MouseButtonRelease) return true;
      }
    }
    // (A press that never came leaves nothing behind for the next one.)
    if (type == QEvent::FocusOut || type == QEvent::MouseButtonRelease) pressAimedAway_[k] = false;
  }
  // Buttons and labels get no mouse moves without tracking: their hints come with the pointer.
  if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) && !IsBusy()) {
    // Skipped while the program is busy, so a hint does not overwrite the status text of running
    // work.
    const std::string hint = HintOf(watched);
    if (!hint.empty()) SetStatusText(hint);
    else if (watched == this && PointerOnOwnBackground(watched, event)) SetStatusText("");
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- registration

void RegisterModelWindowCommands() {
  // Opening goes through this hook, so it must be installed before a chart window asks for the
  // model window. The call returns when the dialog is closed.
  AutocorTargets().openModelWindow = [](AnalysisVariable v, bool anisotropic) { frmModel::ShowModal(v, anisotropic); };
}

}  // namespace zq
