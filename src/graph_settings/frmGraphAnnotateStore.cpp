// The graph settings dialog's filling from the working records and OK's storing of the
// changed controls back into them (see frmGraphAnnotate.h).
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "graph_settings/graph_editor_rules.h"
#include "maps/map_state.h"
#include "platform/chart_renderer.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"

namespace zq {

namespace {

// Shows a font's four parts in its three labels, with the colour carried by their text colour. The
// labels are also where the choice is kept until OK, because StoreFont reads the font back from
// them.
void FillFont(const frmGraphAnnotate::FontGroup& g, const std::string& name, int32_t size, const std::string& style,
              Rgb color) {
  g.name->setText(ToQt(name));
  g.size->setText(QString::number(size));
  g.style->setText(ToQt(style));
  // palette() hands out a copy, so the changed colour takes effect only through setPalette. All
  // three labels get the same colour, which lets StoreFont read it from the name label alone.
  for (QLabel* l : {g.name, g.size, g.style}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ToQColor(color));
    l->setPalette(p);
  }
}

// The reverse of FillFont. The four parts are written together, so one change mark per font group
// is enough. A size text that does not read as a whole number leaves the old size in place while
// the other parts are still stored.
void StoreFont(const frmGraphAnnotate::FontGroup& g, std::string& name, int32_t& size, std::string& style, Rgb& color) {
  name = FromQt(g.name->text());
  if (const auto n = ReadWholeBox(FromQt(g.size->text()))) size = static_cast<int32_t>(*n);
  style = FromQt(g.style->text());
  color = FontLabelColor(g.name);
}

// Text that ReadWholeBox cannot read leaves the field at its old value, without any message.
void StoreWhole(const QLineEdit* box, int32_t& field) {
  if (const auto n = ReadWholeBox(FromQt(box->text()))) field = static_cast<int32_t>(*n);
}

// Selects one option of a pair, or neither (exclusive options are cleared one by one).
void SelectOption(QRadioButton* on, QRadioButton* other) {
  // With a null first argument nothing is selected, and the second argument then serves to find
  // the group, so it must not be null in that case.
  if (on) {
    on->setChecked(true);
    return;
  }
  // Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity is
  // lifted for each button, the button cleared and the setting put back. Only direct children of
  // the parent are touched, which keeps option groups in nested frames as they are.
  for (QRadioButton* r : other->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
    const bool exclusive = r->autoExclusive();
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(exclusive);
  }
}

// An E in either case counts: "0.00E+00" gives true, "0.00" gives false. FillAxis sets the
// exponential check box from this.
bool HasExponent(const std::string& format) { return format.find_first_of("Ee") != std::string::npos; }

}  // namespace

// Runs one pass: fill, show, report. end_ starts as Cancel, so a pass in which nothing sets it
// counts as cancelled. The filling is repeated on each call, so after Apply Now the controls start
// again from what the working records now hold.
GraphEditEnd frmGraphAnnotate::GraphAnnotateKL() {
  end_ = GraphEditEnd::Cancel;
  Fill();
  // A dialog closed without any of its buttons (the runner's own answer) is a Cancel.
  if (RunModalDialog(*this) != QDialog::Accepted && end_ != GraphEditEnd::Cancel) end_ = GraphEditEnd::Cancel;
  // Controls raise graphChanged as soon as they are altered, even if nothing is stored later.
  // After a Cancel it is lowered again, or the caller would take the graph as changed.
  if (end_ == GraphEditEnd::Cancel) State().graphChanged = false;
  return end_;
}

// --- Filling ----------------------------------------------------------------------------

void frmGraphAnnotate::Fill() {
  // The references go straight to the shared working records; filling only reads them. Every
  // control must be set before filling_ drops at the end, including those set by the handlers that
  // FillContours calls.
  auto& s = State();
  const GraphDetails& d = s.graphCurrentDetails;
  const ChartStyle& st = s.graphCurrentStyle;
  SetBusy(true);
  // Setting a control's value emits the same signals as an edit by the user, and this flag tells
  // the two apart. A mark made while filling would have Store write displayed text over the
  // record, for example a limit shortened by its number format.
  filling_ = true;
  // Marks left from an earlier pass would make the next OK store controls that the user did not
  // touch this time.
  changed_.clear();
  s.graphChanged = false;

  // Titles, footnote, legend.
  txtGraphTitle->setText(ToQt(QPTrim(d.titleText)));
  FillFont(titleFont, d.titleFontName, d.titleFontSize, d.titleFontStyle, d.titleColor);
  txtGraphFootnote->setText(ToQt(QPTrim(d.footnoteText)));
  FillFont(footnoteFont, d.footnoteFontName, d.footnoteFontSize, d.footnoteFontStyle, d.footnoteColor);
  fraLegend->setVisible(st.legendPresent);
  // Without a legend these controls keep what they showed before. That text stays out of the
  // record, since Store writes marked controls only.
  if (st.legendPresent) {
    txtLegend->setText(ToQt(d.legendText));
    FillFont(legendFont, d.legendFontName, d.legendFontSize, d.legendFontStyle, d.legendColor);
  }

  // Colours and borders.
  SetPanelColor(pnlPlotExterior, d.plotExteriorColor);
  SetPanelColor(pnlPlotInterior, d.plotInteriorColor);
  SetPanelColor(pnlLegendInterior, d.legendInteriorColor);
  pnlLegendInterior->setEnabled(st.legendPresent);
  lblGraphLegendInterior->setEnabled(st.legendPresent);
  // The records hold codes and the combo boxes hold positions. ListPosition turns a code into a
  // position here, and ListCode turns it back when storing, so the two must not be mixed.
  boxBordersGraph->setCurrentIndex(ListPosition(GraphList::Border, st.graphBorderType));
  txtBordersGraphWidth->setText(ToQt(PlainDigits(st.graphBorderWidth)));
  chkBordersGraphPrint->setChecked(st.graphBorderPrinted);
  boxBordersLegend->setCurrentIndex(ListPosition(GraphList::Border, st.legendBorderType));
  txtBordersLegendWidth->setText(ToQt(PlainDigits(st.legendBorderWidth)));
  chkBordersLegendPrint->setChecked(st.legendBorderPrinted);
  for (QWidget* w : {static_cast<QWidget*>(boxBordersLegend), static_cast<QWidget*>(txtBordersLegendWidth),
                     static_cast<QWidget*>(chkBordersLegendPrint), static_cast<QWidget*>(lblBordersLegend)})
    w->setEnabled(st.legendPresent);

  // Lines: the model line, and the sample-variance line (the 1:1 line of a cross-validation
  // graph).
  boxLineModelPattern->setCurrentIndex(ListPosition(GraphList::LinePattern, st.modelLinePattern));
  txtLinesModelWidth->setText(ToQt(PlainDigits(st.modelLineWidth)));
  SetPanelColor(pnlLinesModelColor, st.modelLineColor);
  boxLinesSvarPattern->setCurrentIndex(ListPosition(GraphList::LinePattern, st.referenceLinePattern));
  txtLinesSvarWidth->setText(ToQt(PlainDigits(st.referenceLineWidth)));
  SetPanelColor(pnlLinesSVarColor, st.referenceLineColor);
  for (QWidget* w : {static_cast<QWidget*>(boxLineModelPattern), static_cast<QWidget*>(txtLinesModelWidth),
                     static_cast<QWidget*>(pnlLinesModelColor), static_cast<QWidget*>(lblLinesModel)})
    w->setEnabled(st.modelLinePresent);
  if (st.modelLinePresent) lblLinesSVar->setText(GraphIdContains(d, "xvalid") ? "1:1 Reference" : "Sample Variance");
  // A variogram without a reference line still shows these controls, but greyed. Any other graph
  // without that line hides them: svarShown is false there, and with the line present they are
  // both visible and enabled.
  const bool svarShown = st.referenceLinePresent || GraphIdContains(d, "variogram");
  for (QWidget* w : {static_cast<QWidget*>(boxLinesSvarPattern), static_cast<QWidget*>(txtLinesSvarWidth),
                     static_cast<QWidget*>(pnlLinesSVarColor), static_cast<QWidget*>(lblLinesSVar)}) {
    w->setVisible(svarShown);
    w->setEnabled(st.referenceLinePresent);
  }

  // Axis titles and fonts.
  const bool threeD = d.chartKind == kChart3D, transect = GraphIdIs(d, "frmTransect");
  axis[0].txtTitle->setText(ToQt(d.xAxis.titleText));
  axis[1].txtTitle->setText(ToQt(d.yAxis.titleText));
  // The X axis stands for all three axes here, because Store writes a changed title or values font
  // to X, Y and Z alike.
  FillFont(axisTitlesFont, d.xAxis.titleFontName, d.xAxis.titleFontSize, d.xAxis.titleFontStyle, d.xAxis.titleColor);
  FillFont(axisValuesFont, d.xAxis.valueFontName, d.xAxis.valueFontSize, d.xAxis.valueFontStyle, d.xAxis.valueColor);
  axis[2].pnlFormat->setVisible(transect || threeD);
  if (transect || threeD) axis[2].txtTitle->setText(ToQt(d.zAxis.titleText));

  // X and Y scaling.
  FillAxis(0, d.xAxis, true);
  FillAxis(1, d.yAxis, true);

  // Axis lines: 2-D charts only.
  txtAxisLinesWidth->setText(ToQt(PlainDigits(st.axisLineWidth)));
  // Two check boxes on different tabs show this one field. StoreStyle reads back only
  // chkAxisLinesAllsides, so the pair has to stay in step while the dialog is open.
  chkAxisLinesAllsides->setChecked(st.axisLinesAllSides);
  chkGraphPlotInteriorBox->setChecked(st.axisLinesAllSides);
  for (QWidget* w : {static_cast<QWidget*>(txtAxisLinesWidth), static_cast<QWidget*>(chkAxisLinesAllsides),
                     static_cast<QWidget*>(chkGraphPlotInteriorBox), static_cast<QWidget*>(lblAxisLinesWidth)})
    w->setEnabled(!threeD);

  // The Z boxes are filled inside this call, and only for the chart kinds that show a Z frame.
  // StoreZAxis relies on this when it takes empty Z boxes to mean that there is no Z axis to
  // store.
  PlaceFramesByKind();
  FillContours();
  filling_ = false;
  SetBusy(false);
}

// Fills one axis from g, which may be a temporary copy, as FillZAxis passes. With autoScale on,
// userMin 5 and axisMin 0, the X box shows 5 and the Z box shows 0, and both are locked against
// typing.
void frmGraphAnnotate::FillAxis(int a, const GraphAxis& g, bool showUserLimits) {
  AxisControls& c = axis[a];
  SelectOption(c.optOrigin[g.autoScale ? 0 : 1], c.optOrigin[g.autoScale ? 1 : 0]);
  SetLocked(c.txtMin, g.autoScale);
  SetLocked(c.txtMax, g.autoScale);
  // X and Y show the user's limits even while automatic; Z shows the limits in use.
  c.txtMin->setText(ToQt(FormatNumber(showUserLimits ? g.userMin : g.axisMin, g.numberFormat)));
  c.txtMax->setText(ToQt(FormatNumber(showUserLimits ? g.userMax : g.axisMax, g.numberFormat)));
  c.txtMajor->setText(ToQt(PlainDigits(g.majorTicks)));
  c.txtMinor->setText(ToQt(PlainDigits(g.minorTicks)));
  // A bar chart's X axis is labelled, not ticked.
  const bool labelled = a == 0 && State().graphCurrentDetails.chartKind == kChartBar;
  c.ticksFrame->setTitle(labelled ? "Number of Labels" : "Number of Ticks");
  c.lblMajor->setText(labelled ? "labels" : "major ticks");
  c.lblMinor->setText("minor ticks");
  // Hides the container two levels above the minor ticks box, with everything in it. If the
  // nesting of that box changes, this step has to change with it.
  c.txtMinor->parentWidget()->parentWidget()->setVisible(!labelled);
  // The decimals box and the exponential check box are two views of the one format string.
  // StoreRange builds the string again from both of them.
  c.txtDecimals->setText(ToQt(PlainDigits(DecimalsInFormat(g.numberFormat))));
  c.chkExponential->setChecked(HasExponent(g.numberFormat));
}

void frmGraphAnnotate::FillZAxis() {
  auto& s = State();
  // A local copy, because the range block holds pointers into the record it was made from. The
  // block is valid only while d lives, so it must not leave this method.
  GraphDetails d = s.graphCurrentDetails;
  const RangeBlock r = ZBoxesEditErrorBlock(d, s.graphCurrentContours) ? ErrorRangeBlock(d) : RangeBlockOf(d.zAxis);
  // The Z boxes load and store one block: its range in use, its format; the ticks are the Z
  // axis's in either case.
  GraphAxis shown = d.zAxis;
  // Only the range in use, its mode and the format are replaced; ticks stay those of the Z axis.
  // The user limits are not carried over, as the final false makes FillAxis show axisMin and
  // axisMax.
  shown.autoScale = *r.autoScale;
  shown.axisMin = *r.axisMin;
  shown.axisMax = *r.axisMax;
  shown.numberFormat = *r.numberFormat;
  FillAxis(2, shown, false);
}

// Decides which frames of the scaling tab are seen and in which column. It first hides the frames
// that depend on the kind and undoes the moves of an earlier filling, then shows what this chart
// needs, so the result does not depend on what was shown before.
void frmGraphAnnotate::PlaceFramesByKind() {
  auto& s = State();
  const GraphDetails& d = s.graphCurrentDetails;
  const ChartStyle& st = s.graphCurrentStyle;
  for (QWidget* w : {static_cast<QWidget*>(axis[2].frame), static_cast<QWidget*>(fraSymbols),
                     static_cast<QWidget*>(FraBars), static_cast<QWidget*>(fraPostingSymbols)})
    w->hide();
  // Frames start where the design puts them: X, Y, then the frame of the chart's kind.
  auto place = [this](QWidget* w, int column) {
    // The widget may still sit in another column from an earlier filling, so it is taken out of
    // the grid before it is added again.
    scalingGrid_->removeWidget(w);
    scalingGrid_->addWidget(w, 0, column);
  };
  place(axis[1].frame, 1);
  place(axis[2].frame, 2);
  // A transect filling hides the Y frame and its format row, so both are shown again before the
  // kind is looked at.
  axis[1].frame->show();
  axis[1].pnlFormat->show();
  fraSymbols->setTitle("Symbols");
  // The button works only if the program has installed a handler for it; an empty hook turns to
  // false and greys the button.
  cmdDefinePostingSymbols->setEnabled(static_cast<bool>(GraphEditorHooks().definePostingSymbols));

  if (d.chartKind == kChartBar) {
    txtNumberofBars->setText(ToQt(PlainDigits(d.barCount)));
    boxElementPattern->setCurrentIndex(ListPosition(GraphList::FillPattern, d.barFillPattern));
    SetPanelColor(pnlBarColor, d.barColor);
    FraBars->show();
  } else if (d.chartKind == kChartXY) {
    if (GraphIdIs(d, "frmTransect")) {
      // The transect plots Z along the section: the Z axis takes the place of Y.
      axis[1].pnlFormat->hide();
      axis[1].frame->hide();
      place(axis[2].frame, 1);
      axis[2].frame->show();
      FillZAxis();
      fraSymbols->setTitle("Symbol for Posting");
    }
    // Three outcomes are possible: a graph id with "posting" gets the posting symbols frame, one
    // with "frmpolygonmap" or "composite" gets neither frame, and the rest get the single symbol's
    // frame. A transect falls in the last group and so shows the Z frame and the symbols frame
    // together.
    if (!GraphIdContains(d, "posting") && !GraphIdContains(d, "frmpolygonmap") && !GraphIdContains(d, "composite")) {
      // The dialog edits element 1 of the symbol arrays, here and in Store. The other elements are
      // left alone.
      boxSymbolType->setCurrentIndex(ListPosition(GraphList::SymbolShape, d.symbolShape[1]));
      txtSymbolSize->setText(ToQt(PlainDigits(d.symbolSize[1])));
      SetPanelColor(pnlSymbolColor, d.symbolColor[1]);
      chkSymbolsConnect->setChecked(st.connectSymbols);
      fraSymbols->show();
    } else if (GraphIdContains(d, "posting")) {
      fraPostingSymbols->show();
    }
  } else {
    // Every kind other than bar and XY comes here and gets the Z frame in the third column.
    axis[2].frame->show();
    FillZAxis();
  }
}

void frmGraphAnnotate::FillContours() {
  auto& s = State();
  const bool threeD = s.graphCurrentDetails.chartKind == kChart3D;
  // A 2-D chart opened on the contour tab (the tab of last time) opens on General.
  if (!threeD && tabGraphAnnotate->currentIndex() == 3) tabGraphAnnotate->setCurrentIndex(0);
  // The switch to General comes before this line because Qt may pick a tab of its own when the
  // current one is disabled.
  tabGraphAnnotate->setTabEnabled(3, threeD);
  cmdContoursDefine->setEnabled(static_cast<bool>(GraphEditorHooks().defineContours));
  // For other charts the contour controls keep their old contents. Store matches this by calling
  // StoreContours for 3-D charts only.
  if (!threeD) return;
  const ContourDetails& c = s.graphCurrentContours;
  txtHeightWidth->setText(ToQt(FormatGeneral(c.heightWidthRatio)));
  // Projection 2 selects "2-d" and 3 selects "3-d". Any other value passes null, which clears both
  // options and uses the second argument to find them.
  SelectOption(c.projection == 2 ? optGraphType2 : c.projection == 3 ? optGraphType3 : nullptr,
               c.projection == 2 ? optGraphType3 : optGraphType2);
  chkShowLegend->setChecked(c.showLegend);
  SelectOption(c.legendContinuous ? optLegendContinuous : optLegendStepped,
               c.legendContinuous ? optLegendStepped : optLegendContinuous);
  // StoreContours holds the matching table with pointers to the same fields. A new check box needs
  // a row in both, or it would be shown but not stored, or stored but not shown.
  const std::pair<QCheckBox*, bool> checks[] = {
      {chkSurfaceContour, c.surfaceContour},           {chkSurfaceColorBands, c.surfaceColorBands},
      {chkSurfaceSmoothing, c.surfaceSmoothing},       {chkSurfaceSolidPedestal, c.surfaceSolidPedestal},
      {chkSurfaceWireframe, c.surfaceWireframe},       {chkCeilingContourLines, c.ceilingContourLines},
      {chkCeilingColorBands, c.ceilingColorBands},     {chkFloorContourLines, c.floorContourLines},
      {chkFloorColorBands, c.floorColorBands},         {chkGridLinesX, c.gridLinesX},
      {chkGridLinesY, c.gridLinesY},                   {chkGridLinesZ, c.gridLinesZ}};
  for (const auto& [box, on] : checks) box->setChecked(on);
  txtSurfaceWireframeWeave->setText(ToQt(PlainDigits(c.wireframeWeave)));
  txtNumberOfContours->setText(ToQt(PlainDigits(c.bandCount)));
  // The dependent controls follow the values just set, whether or not they changed.
  WireframeClicked(c.surfaceWireframe);
  // A projection that is neither 2 nor 3 counts as not 3-D here, although neither option is
  // selected.
  ProjectionClicked(c.projection == 3);
}

// --- Storing ----------------------------------------------------------------------------

bool frmGraphAnnotate::ChangedFont(const FontGroup& g) const { return Changed(g.name); }

// Writes the marked controls into the working records in a fixed order: texts, fonts and colours,
// X and Y, the parts of the chart's kind, then Z, style and contours. The marks are not cleared
// here; the next Fill does that.
void frmGraphAnnotate::Store() {
  auto& s = State();
  GraphDetails& d = s.graphCurrentDetails;
  // The box was filled with trimmed text. As an untouched title is not written, blanks around it
  // in the record survive an OK.
  if (Changed(txtGraphTitle)) d.titleText = FromQt(txtGraphTitle->text());
  if (ChangedFont(titleFont)) StoreFont(titleFont, d.titleFontName, d.titleFontSize, d.titleFontStyle, d.titleColor);
  if (Changed(txtGraphFootnote)) d.footnoteText = FromQt(txtGraphFootnote->text());
  if (ChangedFont(footnoteFont))
    StoreFont(footnoteFont, d.footnoteFontName, d.footnoteFontSize, d.footnoteFontStyle, d.footnoteColor);
  // The legend block belongs to a 3-D chart or a chart of several series. A posting map
  // keeps its own: its legend title is the posting intervals dialog's, which writes it into
  // the record while this dialog still shows the old one (the map's series count is its
  // number of classes, so the count alone does not tell).
  if (d.chartKind == kChart3D || (d.seriesCount > 1 && !GraphIdContains(d, "posting"))) {
    if (Changed(txtLegend)) d.legendText = FromQt(txtLegend->text());
    if (ChangedFont(legendFont))
      StoreFont(legendFont, d.legendFontName, d.legendFontSize, d.legendFontStyle, d.legendColor);
  }
  if (Changed(pnlPlotInterior)) d.plotInteriorColor = PanelColor(pnlPlotInterior);
  if (Changed(pnlPlotExterior)) d.plotExteriorColor = PanelColor(pnlPlotExterior);
  if (Changed(pnlLegendInterior)) d.legendInteriorColor = PanelColor(pnlLegendInterior);

  // One axis-title font and one axis-values font for all three axes.
  GraphAxis* axes[3] = {&d.xAxis, &d.yAxis, &d.zAxis};
  for (int a = 0; a < 3; ++a) {
    GraphAxis& g = *axes[a];
    if (Changed(axis[a].txtTitle)) g.titleText = FromQt(axis[a].txtTitle->text());
    if (ChangedFont(axisTitlesFont)) StoreFont(axisTitlesFont, g.titleFontName, g.titleFontSize, g.titleFontStyle, g.titleColor);
    if (ChangedFont(axisValuesFont)) StoreFont(axisValuesFont, g.valueFontName, g.valueFontSize, g.valueFontStyle, g.valueColor);
  }
  // The X ticks have to be stored before the bar chart block below, which reads majorTicks to cap
  // it.
  StoreAxis(0, d.xAxis);
  StoreAxis(1, d.yAxis);

  if (d.chartKind == kChartBar) {
    // The new bar count goes in first, since the cap uses it. With 10 bars, 12 labels become 10;
    // lowering the bars from 20 to 8 with 15 labels gives 8 labels.
    if (Changed(txtNumberofBars)) StoreWhole(txtNumberofBars, d.barCount);
    // No more X labels than bars.
    if (Changed(txtNumberofBars) || Changed(axis[0].txtMajor))
      d.xAxis.majorTicks = static_cast<int32_t>(MinLong(d.barCount, d.xAxis.majorTicks));
    if (Changed(pnlBarColor)) d.barColor = PanelColor(pnlBarColor);
    if (Changed(boxElementPattern))
      d.barFillPattern = ListCode(GraphList::FillPattern, boxElementPattern->currentIndex()).value_or(0);
  } else {
    if (Changed(txtSymbolSize)) StoreWhole(txtSymbolSize, d.symbolSize[1]);
    if (Changed(pnlSymbolColor)) d.symbolColor[1] = PanelColor(pnlSymbolColor);
    // A list position that has no code stores 0, whereas the lists in StoreStyle keep their old
    // code in that case.
    if (Changed(boxSymbolType))
      d.symbolShape[1] = ListCode(GraphList::SymbolShape, boxSymbolType->currentIndex()).value_or(0);
    if (Changed(chkSymbolsConnect)) s.graphCurrentStyle.connectSymbols = chkSymbolsConnect->isChecked();
  }
  StoreZAxis();
  StoreStyle();
  if (d.chartKind == kChart3D) StoreContours();
}

// RangeBlockOf gives pointers into g, so StoreRange changes the axis record itself. Ticks are
// handled here because they are not part of a range block.
void frmGraphAnnotate::StoreAxis(int a, GraphAxis& g) {
  AxisControls& c = axis[a];
  if (Changed(c.txtMajor)) StoreWhole(c.txtMajor, g.majorTicks);
  if (Changed(c.txtMinor)) StoreWhole(c.txtMinor, g.minorTicks);
  StoreRange(a, RangeBlockOf(g));
}

// Works through pointers, so the same steps serve X, Y, Z and the error block. The order matters:
// user limits first, then the range in use taken from them, then the format, which depends on the
// new user maximum.
void frmGraphAnnotate::StoreRange(int a, const RangeBlock& r) {
  AxisControls& c = axis[a];
  // Unreadable text keeps the old user limit, but the mark still makes the range in use be worked
  // out again below.
  if (Changed(c.txtMin))
    if (const auto v = ReadRealBox(FromQt(c.txtMin->text()))) *r.userMin = *v;
  if (Changed(c.txtMax))
    if (const auto v = ReadRealBox(FromQt(c.txtMax->text()))) *r.userMax = *v;
  // The option pair is tested through its first button alone. With an automatic range of 0 to 40
  // and a typed maximum of 50, axisMax becomes 40 in automatic mode and 50 in user mode; userMax
  // is 50 in both.
  if (Changed(c.txtMin) || Changed(c.txtMax) || Changed(c.optOrigin[0])) {
    // The chart is drawn over the automatic range with "auto - zero origin", else over the
    // user's; the user's limits are kept either way.
    *r.autoScale = c.optOrigin[0]->isChecked();
    *r.axisMin = *r.autoScale ? *r.autoMin : *r.userMin;
    *r.axisMax = *r.autoScale ? *r.autoMax : *r.userMax;
  }
  // The check box's state is read even when it is unmarked, because AxisNumberFormat needs it
  // whenever the format is rebuilt.
  const bool exponential = c.chkExponential->isChecked();
  // A new maximum alone rebuilds the format only in exponential form. With 2 decimals and the
  // maximum raised from 100 to 5000, the exponential format is made anew from 2 and 5000, while a
  // plain format stays as it is.
  if (Changed(c.txtDecimals) || Changed(c.chkExponential) || (exponential && Changed(c.txtMax)))
    if (const auto n = ReadWholeBox(FromQt(c.txtDecimals->text())))
      *r.numberFormat = AxisNumberFormat(*n, exponential, *r.userMax);
}

void frmGraphAnnotate::StoreZAxis() {
  auto& s = State();
  GraphDetails& d = s.graphCurrentDetails;
  AxisControls& c = axis[2];
  // A chart without a Z axis in the dialog has empty Z boxes.
  if (c.txtMin->text().isEmpty() || c.txtMax->text().isEmpty() || c.txtDecimals->text().isEmpty()) return;
  ContourDetails& contours = s.graphCurrentContours;
  // The same test as in FillZAxis, because the boxes must go back to the block they were shown
  // from. StoreContours runs later, so its changes do not sway the choice.
  const bool error = ZBoxesEditErrorBlock(d, contours);
  // Read before StoreRange overwrites them, to tell afterwards whether the range grew at either
  // end. From 0 to 10, a change to 0 to 12 respaces the levels and a change to 2 to 8 does not; 5
  // to 12 does, since 12 lies beyond the old maximum.
  const double oldMin = d.zAxis.axisMin, oldMax = d.zAxis.axisMax;
  if (Changed(c.txtMajor)) StoreWhole(c.txtMajor, d.zAxis.majorTicks);
  if (Changed(c.txtMinor)) StoreWhole(c.txtMinor, d.zAxis.minorTicks);
  StoreRange(2, error ? ErrorRangeBlock(d) : RangeBlockOf(d.zAxis));
  // A wider Z range spreads the contour levels over it anew; a narrower one keeps them.
  if (d.chartKind == kChart3D && !error && (d.zAxis.axisMin < oldMin || d.zAxis.axisMax > oldMax)) {
    // SetEqualContourLevels gets nothing but the contour record, so the new range has to be in it
    // before the call.
    contours.dataZMin = d.zAxis.axisMin;
    contours.dataZMax = d.zAxis.axisMax;
    SetEqualContourLevels(contours);
  }
}

// Runs for every chart kind without asking which controls were visible; the change marks alone
// decide what is written.
void frmGraphAnnotate::StoreStyle() {
  ChartStyle& st = State().graphCurrentStyle;
  // Turns a list position back into its code. An unmarked list, or a position without a code,
  // leaves the field as it was.
  auto list = [this](QComboBox* box, GraphList kind, int32_t& field) {
    if (!Changed(box)) return;
    if (const auto code = ListCode(kind, box->currentIndex())) field = *code;
  };
  if (Changed(txtAxisLinesWidth)) StoreWhole(txtAxisLinesWidth, st.axisLineWidth);
  if (Changed(chkAxisLinesAllsides)) st.axisLinesAllSides = chkAxisLinesAllsides->isChecked();
  list(boxBordersGraph, GraphList::Border, st.graphBorderType);
  if (Changed(txtBordersGraphWidth)) StoreWhole(txtBordersGraphWidth, st.graphBorderWidth);
  if (Changed(chkBordersGraphPrint)) st.graphBorderPrinted = chkBordersGraphPrint->isChecked();
  list(boxBordersLegend, GraphList::Border, st.legendBorderType);
  if (Changed(txtBordersLegendWidth)) StoreWhole(txtBordersLegendWidth, st.legendBorderWidth);
  if (Changed(chkBordersLegendPrint)) st.legendBorderPrinted = chkBordersLegendPrint->isChecked();
  list(boxLineModelPattern, GraphList::LinePattern, st.modelLinePattern);
  if (Changed(txtLinesModelWidth)) StoreWhole(txtLinesModelWidth, st.modelLineWidth);
  if (Changed(pnlLinesModelColor)) st.modelLineColor = PanelColor(pnlLinesModelColor);
  // These controls hold the reference line of the style record, whether their label reads "Sample
  // Variance" or "1:1 Reference".
  list(boxLinesSvarPattern, GraphList::LinePattern, st.referenceLinePattern);
  if (Changed(txtLinesSvarWidth)) StoreWhole(txtLinesSvarWidth, st.referenceLineWidth);
  if (Changed(pnlLinesSVarColor)) st.referenceLineColor = PanelColor(pnlLinesSVarColor);
}

void frmGraphAnnotate::StoreContours() {
  ContourDetails& c = State().graphCurrentContours;
  // The pair's change is looked for on the "3-d" button, and the value is then read from the "2-d"
  // one: 2 if that is checked, else 3. An untouched pair keeps a projection that is neither.
  if (Changed(optGraphType3)) c.projection = optGraphType2->isChecked() ? 2 : 3;
  if (Changed(txtHeightWidth))
    if (const auto v = ReadRealBox(FromQt(txtHeightWidth->text()))) c.heightWidthRatio = *v;
  if (Changed(optLegendContinuous)) c.legendContinuous = optLegendContinuous->isChecked();
  // Pairs each box with the address of its field, so the loop below can write through it. Here
  // chkShowLegend is in the table, while FillContours sets it separately.
  const std::pair<QCheckBox*, bool*> checks[] = {
      {chkShowLegend, &c.showLegend},
      {chkSurfaceContour, &c.surfaceContour},           {chkSurfaceColorBands, &c.surfaceColorBands},
      {chkSurfaceSmoothing, &c.surfaceSmoothing},       {chkSurfaceSolidPedestal, &c.surfaceSolidPedestal},
      {chkSurfaceWireframe, &c.surfaceWireframe},       {chkCeilingContourLines, &c.ceilingContourLines},
      {chkCeilingColorBands, &c.ceilingColorBands},     {chkFloorContourLines, &c.floorContourLines},
      {chkFloorColorBands, &c.floorColorBands},         {chkGridLinesX, &c.gridLinesX},
      {chkGridLinesY, &c.gridLinesY},                   {chkGridLinesZ, &c.gridLinesZ}};
  for (const auto& [box, field] : checks)
    if (Changed(box)) *field = box->isChecked();
  if (Changed(txtSurfaceWireframeWeave)) StoreWhole(txtSurfaceWireframeWeave, c.wireframeWeave);
  if (Changed(txtNumberOfContours)) StoreWhole(txtNumberOfContours, c.bandCount);
}

}  // namespace zq
