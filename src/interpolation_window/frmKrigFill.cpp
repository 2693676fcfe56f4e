// The interpolation window painted from a view of the settings (LoadKrigingWindow).
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "core/status.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/output_file.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"

namespace zq {

// Paints the interpolation window from one prepared view. LoadKrigingWindow obtains a
// KrigingWindowView from PrepareKrigingWindow and hands it to ApplyView, which writes it into the
// widgets tab by tab. SetField serves the recurring group of label, text box and spin buttons, and
// takes a null label where a box has none. The view carries texts, ticks and enabled states ready
// for display, so no settings are computed here. The member applying_ stays true from the first
// widget write to the last.
void frmKrig::SetField(QLabel* label, QLineEdit* box, const SpinButtons& spin, const krigwin::FieldView& f) {
  if (label) label->setEnabled(f.enabled);
  box->setEnabled(f.enabled);
  spin.setEnabled(f.enabled);
  box->setText(ToQt(f.text));
}

// Optional members of the view that hold no value leave their widget as it stands; plain members
// are written on each call.
void frmKrig::ApplyView(const krigwin::KrigingWindowView& v) {
  // Setters such as setChecked and setText emit Qt's change signals just as user input does, so
  // the flag has to be up before the first of them.
  applying_ = true;
  // An empty choice or an index outside the group changes nothing. With three buttons, 0 to 2
  // check one, while -1 and 3 are ignored.
  auto choose = [](auto& opts, const krigwin::Choice& c) {
    if (c && *c >= 0 && *c < static_cast<int>(opts.size())) opts[*c]->setChecked(true);
  };
  // Same range check for a plain int, which has no empty state: here only an out-of-range index
  // leaves the group alone.
  auto set = [](auto& opts, int i) {
    if (i >= 0 && i < static_cast<int>(opts.size())) opts[i]->setChecked(true);
  };

  // Kriging tab.
  choose(optKrigType, v.krigType);
  choose(optKrigSimpleType, v.krigSimpleType);
  // The buttons are enabled or disabled as one group; the checked one stays checked while
  // disabled.
  for (QRadioButton* o : optKrigSimpleType) o->setEnabled(v.krigSimpleTypeEnabled);
  cmdKrigDefineNonstationary->setEnabled(v.defineNonstationaryEnabled);
  SetField(lblSimpleKrigingMean, txtSimpleKrigingMean, updSimpleKrigingMean, v.simpleKrigingMean);
  chkKrigExternalDrift->setEnabled(v.externalDriftEnabled);
  // The tick is optional, unlike the polynomial one below: without a value the box keeps its
  // present state.
  if (v.externalDriftTicked) chkKrigExternalDrift->setChecked(*v.externalDriftTicked);
  chkKrigPolynomialTrend->setEnabled(v.polynomialTrendEnabled);
  chkKrigPolynomialTrend->setChecked(v.polynomialTrendTicked);
  cmdKrigDefineDrift->setEnabled(v.defineDriftEnabled);
  cmdKrigDefinePolynomial->setEnabled(v.definePolynomialEnabled);
  chkKrigIndicator->setChecked(v.indicatorTicked);
  SetField(lblKrigCutoff, txtKrigCutoff, updKrigCutoff, v.cutoff);
  set(optKrigVariogram, v.krigVariogram);
  chkKrigUseRelative->setChecked(v.krigUseRelative);
  set(optKrigDiscretization, v.krigDiscretization);
  // The grid boxes pass a null label, so only the box and its spin buttons follow the enabled
  // state.
  SetField(nullptr, txtKrigDiscretizationGridX, updKrigDiscretizationGridX, v.krigDiscretizationX);
  SetField(nullptr, txtKrigDiscretizationGridY, updKrigDiscretizationGridY, v.krigDiscretizationY);

  // Validation.
  choose(optKrigValidationType, v.validationType);
  cmdDefineJacknife->setEnabled(v.defineJackknifeEnabled);
  lblJackknifeNote->setText(ToQt(v.jackknifeNote));
  // An empty note hides the label.
  lblJackknifeNote->setVisible(!v.jackknifeNote.empty());

  // Search tabs.
  const krigwin::FieldView* fields[2][4] = {{&v.searchRadius, &v.searchAngle, &v.searchLength, &v.searchWidth},
                                             {&v.searchRadius2, &v.searchAngle2, &v.searchLength2, &v.searchWidth2}};
  // Pass 0 fills search[0] from the first row of the table, pass 1 fills search[1] from the
  // second. For example, t = 1 with column 2 puts searchLength2 into the length box of search[1].
  for (int t = 0; t < 2; ++t) {
    SearchControls& c = search[t];
    set(c.optSearchShape, t == 0 ? v.searchShape : v.searchShape2);
    SetField(c.lblSearchRadius, c.txtSearchRadius, c.updSearchRadius, *fields[t][0]);
    SetField(c.lblSearchAngle, c.txtSearchAngle, c.updSearchAngle, *fields[t][1]);
    SetField(c.lblSearchRadiusLength, c.txtSearchRadiusLength, c.updSearchRadiusLength, *fields[t][2]);
    SetField(c.lblSearchRadiusWidth, c.txtSearchRadiusWidth, c.updSearchRadiusWidth, *fields[t][3]);
    c.chkSearchOctant->setChecked(t == 0 ? v.octantTicked : v.octantTicked2);
    SetField(c.lblSearchOctantMaximum, c.txtSearchOctantMaximum, c.updSearchOctantMaximum,
             t == 0 ? v.octantMaximum : v.octantMaximum2);
  }
  // The view holds a single angle caption, so both tabs show the same one.
  search[0].lblSearchAngle->setText(ToQt(v.searchAngleCaption));
  search[1].lblSearchAngle->setText(ToQt(v.searchAngleCaption));
  // Only the texts are written for the first tab; the second tab's limits go through SetField
  // because their enabled state varies.
  search[0].txtMinNeighbors->setText(ToQt(v.minNeighbors));
  search[0].txtMaxNeighbors->setText(ToQt(v.maxNeighbors));
  SearchControls& c2 = search[1];
  SetField(c2.lblMinNeighbors, c2.txtMinNeighbors, c2.updMinNeighbors, v.minNeighbors2);
  SetField(c2.lblMaxNeighbors, c2.txtMaxNeighbors, c2.updMaxNeighbors, v.maxNeighbors2);
  chkSearchSameAsPrimary->setChecked(v.sameAsPrimary);
  // These widgets belong to no FieldView, so their enabled state has to be set one by one.
  for (QWidget* w : std::initializer_list<QWidget*>{c2.lblNumber, c2.lblNeighborhood, c2.optSearchShape[0],
                                                    c2.optSearchShape[1], c2.chkSearchOctant})
    w->setEnabled(v.covariateTabEnabled);

  // Cokriging tab.
  choose(optCoKrigType, v.cokrigType);
  choose(optCoKrigZModelType, v.cokrigModelZ);
  choose(optCoKrigZ2ModelType, v.cokrigModelZ2);
  choose(optCoKrigXModelType, v.cokrigModelX);
  // Without a value the second button of all three model groups keeps its enabled state.
  if (v.cokrigAnisoEnabled)
    for (auto* o : {optCoKrigZModelType[1], optCoKrigZ2ModelType[1], optCoKrigXModelType[1]})
      o->setEnabled(*v.cokrigAnisoEnabled);
  chkCokrigUseRelative->setChecked(v.cokrigUseRelative);
  set(optCokrigDiscretization, v.cokrigDiscretization);
  SetField(nullptr, txtCoKrigDiscretizationGridX, updCoKrigDiscretizationGridX, v.cokrigDiscretizationX);
  SetField(nullptr, txtCoKrigDiscretizationGridY, updCoKrigDiscretizationGridY, v.cokrigDiscretizationY);

  // Distance weighting tab.
  txtPower->setText(ToQt(v.power));
  txtSmoothing->setText(ToQt(v.smoothing));
  set(optDistanceWeighting, v.distanceWeighting);

  // Simulation tab.
  optSimZModelType[1]->setEnabled(v.simAnisoEnabled);
  choose(optSimZModelType, v.simModel);
  chkUseMultigrid->setChecked(v.multigridTicked);
  SetField(nullptr, txtNMultiGrids, updMultigrids, v.nMultigrids);
  txtNSimulations->setText(ToQt(v.nSimulations));
  chkUseDifferentSeed->setChecked(v.differentSeedTicked);
  choose(optSimKrigingType, v.simKrigingType);
  cmdSimKrigingSecondaryData->setEnabled(v.simSecondaryDataEnabled);
  set(optSimType, v.simOutput);
  txtSimProbabilityThreshold->setText(ToQt(v.probabilityThreshold));

  // Grid.
  lblRequestedXMin->setText(ToQt(v.xMin));
  lblRequestedXMax->setText(ToQt(v.xMax));
  lblXInterval->setText(ToQt(v.xInterval));
  lblNumberOfXPoints->setText(ToQt(v.xCount));
  Label1[5]->setText(ToQt(v.xDash));
  lblRequestedYMin->setText(ToQt(v.yMin));
  lblRequestedYMax->setText(ToQt(v.yMax));
  lblYInterval->setText(ToQt(v.yInterval));
  lblNumberOfYPoints->setText(ToQt(v.yCount));
  Label1[4]->setText(ToQt(v.yDash));
  // Row visibility and the polygon box's enabled state are optional too, and stay untouched when
  // the view gives no value.
  if (v.yRowVisible) pnlYDirection->setVisible(*v.yRowVisible);
  if (v.polygonEnabled) chkPolygon->setEnabled(*v.polygonEnabled);
  chkPolygon->setChecked(v.polygonTicked);
  chkBoundZ->setChecked(v.boundZTicked);
  cmdDefinePolygon->setEnabled(v.definePolygonEnabled);
  cmdDefineZBounds->setEnabled(v.defineZBoundsEnabled);
  set(optInterpolationGrid, v.gridKind);
  cmdDefineUniformGrid->setEnabled(v.defineUniformGridEnabled);
  cmdDefineGrid->setEnabled(v.defineGridEnabled);

  // Output.
  if (!txtKrgOutputFile->hasFocus()) txtKrgOutputFile->setText(ToQt(v.outputFile));
  {
    // Adding the first item to an empty combo box already changes its current index, so the block
    // covers both the filling and the selection.
    const QSignalBlocker block(boxOutputFileType);
    // The entries are added on the first painting only. Later calls just move the index, which
    // must therefore follow the order of OutputFormatEntries.
    if (boxOutputFileType->count() == 0)
      for (const auto& e : krigwin::OutputFormatEntries()) boxOutputFileType->addItem(e.caption);
    boxOutputFileType->setCurrentIndex(v.outputFormatIndex);
  }
  set(optKrigOutput, v.errorOutput);

  // Method tab.
  for (int i = 0; i < tabInterpolationType->count(); ++i)
    if (tabInterpolationType->widget(i)->objectName() == ToQt(v.methodTab)) {
      // The page is found by object name, so tab order doesn't matter, and with no match the
      // current page stays. The block silences the tab widget's own signals; the page still
      // switches, since the inner tab bar is not blocked.
      const QSignalBlocker block(tabInterpolationType);
      tabInterpolationType->setCurrentIndex(i);
    }
  // The help page follows the method: 83 for "simulate", 107 for "idw" and 105 for anything else.
  SetHelpContext(tabInterpolationType, v.methodTab == "simulate" ? 83 : v.methodTab == "idw" ? 107 : 105);
  cmdValidate->setEnabled(v.validateEnabled);
  // An early return added above would have to clear this flag as well.
  applying_ = false;
}

// Status text and busy state span both the preparation and the painting, and are cleared only
// after the last widget is written.
void LoadKrigingWindow() {
  frmKrig* w = frmKrig::Instance();
  SetStatusText("Building kriging system....");
  SetBusy(true);
  // The view is complete before the first widget changes, so the window is not repainted from
  // half-prepared values.
  const krigwin::KrigingWindowView view = krigwin::PrepareKrigingWindow();
  w->ApplyView(view);
  SetBusy(false);
  SetStatusText("");
}

// The repaint goes to the window that frmKrig::Instance() returns, not explicitly to this object.
void frmKrig::RefreshWindow() { LoadKrigingWindow(); }

}  // namespace zq
