// The project file's record layouts: each record's members in declared order, every member
// encoded by its kind (parameter_stream.h). One walk per record serves the writer and the
// reader. The sizes on disk (numbers / texts) are checked by the tests: GraphDetails
// 498 / 36, ChartStyle 212 / 0, PostingLevels 90 / 10, IdwSettings 38, SimulationSettings
// 90 / 3, ContourDetails 482, CokrigingSettings 102, InterpolationSettings 1240 / 19,
// VariogramModel 802 / 1, FractalFit 46, StatisticsRecord 136, RegressionRecord 96.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/graph_records.h"
#include "graph_settings/graph_editor_rules.h"
#include "interpolation/interpolation_state.h"
#include "maps/map_state.h"
#include "posting/posting_state.h"
#include "project/parameter_stream.h"
#include "semivariance/semivariance_state.h"
#include "statistics/statistics_state.h"

namespace zq {

template <class Io>
void Walk(Io& io, StatisticsRecord& r) {
  for (double* d : {&r.count, &r.missingCount, &r.minimum, &r.maximum, &r.mean,
                    &r.populationVariance, &r.sampleVariance, &r.standardDeviation, &r.kurtosis,
                    &r.kurtosisStdError, &r.skewness, &r.skewnessStdError,
                    &r.correctedSumOfSquares, &r.backMean, &r.backVariance, &r.range,
                    &r.backStdDev})
    io.Double(*d);
}

template <class Io>
void Walk(Io& io, RegressionRecord& r) {
  for (double* d : {&r.n, &r.zMin, &r.z2Min, &r.zMax, &r.z2Max, &r.intercept, &r.slope,
                    &r.slopeStdError, &r.r, &r.r2, &r.reserved, &r.covariance})
    io.Double(*d);
}

// The labels and blank ticks of an axis within what the graph settings editor allows: a
// damaged file's count of millions would have every drawing of the chart make that many
// labels. A count of labels of 1 or less stays as it is (the axis then labels itself).
inline void KeepTickCounts(GraphAxis& a) {
  a.majorTicks = std::min(a.majorTicks, static_cast<std::int32_t>(kMajorTickLimits.high));
  a.minorTicks = std::clamp(a.minorTicks, std::int32_t{0}, static_cast<std::int32_t>(kMinorTickLimits.high));
}

// One axis block; the X axis keeps its applied maximum before its minimum.
template <class Io>
void Walk(Io& io, GraphAxis& a, bool maxFirst) {
  io.Text(a.titleText);
  io.Text(a.titleFontName);
  io.Long(a.titleFontSize);
  io.Text(a.titleFontStyle);
  io.Long(a.titleColor);
  io.Text(a.spareFontName);
  io.Long(a.spareFontSize);
  io.Text(a.spareFontStyle);
  io.Long(a.spareColor);
  io.Text(a.valueFontName);
  io.Long(a.valueFontSize);
  io.Text(a.valueFontStyle);
  io.Long(a.valueColor);
  io.Long(a.majorTicks);
  io.Long(a.minorTicks);
  if constexpr (Io::kReading) KeepTickCounts(a);
  io.Flag(a.autoScale);
  io.Double(a.autoMin);
  io.Double(a.autoMax);
  io.Double(a.userMin);
  io.Double(a.userMax);
  io.Double(maxFirst ? a.axisMax : a.axisMin);
  io.Double(maxFirst ? a.axisMin : a.axisMax);
  io.Format(a.numberFormat);
}

template <class Io>
void Walk(Io& io, GraphDetails& g) {
  io.Flag(g.initialized);
  io.Long(g.chartKind);
  io.Text(g.graphId);
  io.Long(g.seriesCount);
  io.Long(g.reservedCode);
  io.Double(g.legacyHeightWidth);
  io.Long(g.plotExteriorColor);
  io.Long(g.plotInteriorColor);
  io.Long(g.legendInteriorColor);
  io.Text(g.titleText);
  io.Text(g.titleFontName);
  io.Long(g.titleFontSize);
  io.Text(g.titleFontStyle);
  io.Long(g.titleColor);
  io.Text(g.footnoteText);
  io.Text(g.footnoteFontName);
  io.Long(g.footnoteFontSize);
  io.Text(g.footnoteFontStyle);
  io.Long(g.footnoteColor);
  io.Text(g.legendText);
  io.Text(g.legendFontName);
  io.Long(g.legendFontSize);
  io.Text(g.legendFontStyle);
  io.Long(g.legendColor);
  io.Longs(g.symbolShape);
  io.Longs(g.symbolSize);
  io.Longs(g.symbolColor);
  io.Long(g.barCount);
  // As many bars as the graph settings editor allows: a histogram has a class for each.
  if constexpr (Io::kReading) g.barCount = std::min(g.barCount, static_cast<std::int32_t>(kBarCountLimits.high));
  io.Long(g.barColor);
  io.Long(g.barFillPattern);
  Walk(io, g.xAxis, true);
  Walk(io, g.yAxis, false);
  Walk(io, g.zAxis, false);
  io.Text(g.errorAxisTitle);
  io.Flag(g.errorAutoScale);
  io.Double(g.errorAutoMin);
  io.Double(g.errorAutoMax);
  io.Double(g.errorUserMin);
  io.Double(g.errorUserMax);
  io.Double(g.errorAxisMin);
  io.Double(g.errorAxisMax);
  io.Format(g.errorNumberFormat);
}

template <class Io>
void Walk(Io& io, ChartStyle& c) {
  io.Flag(c.initialized);
  io.Long(c.graphBorderType);
  io.Long(c.graphBorderWidth);
  io.Flag(c.graphBorderPrinted);
  io.Flag(c.legendPresent);
  io.Flag(c.legendShown);
  io.Long(c.legendBorderType);
  io.Long(c.legendBorderWidth);
  io.Flag(c.legendBorderPrinted);
  io.Flag(c.modelLinePresent);
  io.Long(c.modelLineWidth);
  io.Long(c.modelLinePattern);
  io.Long(c.modelLineColor);
  io.Flag(c.referenceLinePresent);
  io.Long(c.referenceLineWidth);
  io.Long(c.referenceLinePattern);
  io.Long(c.referenceLineColor);
  io.Flag(c.axisLinesAllSides);
  io.Long(c.axisLineWidth);
  io.Long(c.axisLineColor);
  io.I16(c.reserved1);
  io.Bytes(c.reserved2.data(), c.reserved2.size());
  io.Flag(c.connectSymbols);
  io.Bytes(c.reserved3.data(), c.reserved3.size());
  io.Bytes(c.reserved4.data(), c.reserved4.size());
}

template <class Io>
void Walk(Io& io, PostingLevels& p) {
  io.Long(p.breakType);
  io.Long(p.numberOfBreaks);
  io.Doubles(p.breakValues);
  for (auto& t : p.breakLabels) io.Text(t);
  io.Flag(p.initialized);
}

template <class Io>
void Walk(Io& io, IdwSettings& w) {
  io.Flag(w.inverse);
  io.Double(w.minDistance);
  io.Double(w.power);
  io.Double(w.smoothing);
  io.Bytes(w.spare.data(), w.spare.size());
}

// The simulation settings; files before 9 kept no column numbers in the three worksheet
// slots (`columns` false).
template <class Io>
void WalkSimulationSettings(Io& io, SimulationSettings& m, bool columns) {
  io.Long(m.probabilityOutput);
  io.Long(m.zModel);
  io.Long(m.nSimulations);
  io.Flag(m.differentSeed);
  io.Long(m.simKrigingType);
  io.Flag(m.useMultigrid);
  io.Long(m.nMultigrids);
  io.Double(m.varianceReductionFactor);
  io.Double(m.colocatedCorrelation);
  auto slot = [&](bool& defined, std::string& file, std::int32_t& x, std::int32_t& y, std::int32_t& data) {
    io.Flag(defined);
    io.Text(file);
    if (!columns) return;
    io.Long(x);
    io.Long(y);
    io.Long(data);
  };
  slot(m.lvmDefined, m.lvmFile, m.lvmXColumn, m.lvmYColumn, m.lvmDataColumn);
  slot(m.driftDefined, m.driftFile, m.driftXColumn, m.driftYColumn, m.driftDataColumn);
  slot(m.covariateDefined, m.covariateFile, m.covariateXColumn, m.covariateYColumn, m.covariateDataColumn);
  io.Double(m.probabilityThreshold);
}

template <class Io>
void Walk(Io& io, SimulationSettings& m) {
  WalkSimulationSettings(io, m, true);
}

template <class Io>
void Walk(Io& io, ContourDetails& c) {
  io.Flag(c.initialised);
  io.Long(c.projection);
  io.Double(c.heightWidthRatio);
  for (bool* f : {&c.showLegend, &c.legendContinuous, &c.surfaceContour, &c.surfaceColorBands,
                  &c.surfaceSmoothing, &c.surfaceSolidPedestal, &c.surfaceWireframe})
    io.Flag(*f);
  io.Long(c.wireframeWeave);
  for (bool* f : {&c.ceilingContourLines, &c.ceilingColorBands, &c.floorContourLines,
                  &c.floorColorBands, &c.gridLinesX, &c.gridLinesY, &c.gridLinesZ})
    io.Flag(*f);
  io.Long(c.bandCount);
  io.Long(c.palette);
  io.Longs(c.bandColors);
  io.Doubles(c.zLevels);
  io.Doubles(c.errorLevels);
  io.Double(c.dataZMin);
  io.Double(c.dataZMax);
  io.Double(c.dataErrorMin);
  io.Double(c.dataErrorMax);
  for (bool* f : {&c.invertColors, &c.dynamicColors, &c.showZ, &c.showError, &c.showPosting,
                  &c.postingOnly, &c.showAzimuthLine})
    io.Flag(*f);
  io.I16(c.reservedFlag);
  io.Bytes(c.reserved.data(), c.reserved.size());
}

template <class Io>
void Walk(Io& io, CokrigingSettings& k) {
  for (std::int32_t* l : {&k.pointKriging, &k.discretizationX, &k.discretizationY, &k.zModel,
                          &k.z2Model, &k.crossModel, &k.cokrigingType})
    io.Long(*l);
  io.Double(k.skMean);
  io.Flag(k.relativeVariogram);
  io.Long(k.secXColumn);
  io.Long(k.secYColumn);
  io.Long(k.secDataColumn);
  io.Flag(k.searchSameAsPrimary);
  io.Long(k.minNeighbors);
  io.Long(k.maxNeighbors);
  io.Double(k.searchRadius);
  io.Flag(k.useOctants);
  io.Long(k.octantMax);
  io.Long(k.searchShape);
  io.Double(k.searchWidth);
  io.Double(k.searchLength);
  io.Double(k.searchAngle);
}

// The model choice, the extent, names, titles, statistics and formats of an interpolation
// record: the part that the layouts of every version share.
template <class Io>
void WalkGridDescription(Io& io, InterpolationSettings& k) {
  io.Long(k.anisotropicModel);
  io.Flag(k.twoD);
  for (double* d : {&k.requestedXMin, &k.requestedXMax, &k.requestedYMin, &k.requestedYMax,
                    &k.zEstMin, &k.zEstMax, &k.errorEstMin, &k.errorEstMax})
    io.Double(*d);
  io.Text(k.xName);
  io.Text(k.yName);
  io.Text(k.zName);
  io.Text(k.errorName);
  for (double* d : {&k.gridXMin, &k.gridXMax, &k.gridYMin, &k.gridYMax}) io.Double(*d);
  io.Text(k.xTitle);
  io.Text(k.yTitle);
  for (double* d : {&k.zEstimateMin, &k.zEstimateMax, &k.errorMin, &k.errorMax}) io.Double(*d);
  io.Text(k.zTitle);
  io.Text(k.errorTitle);
  for (double* d : {&k.zBandMin, &k.zBandMax, &k.zEstimateMean, &k.zEstimateSD, &k.validN,
                    &k.missingN, &k.fileValidN})
    io.Double(*d);
  io.Long(k.nx);
  io.Long(k.ny);
  io.Double(k.missingValue);
  io.Format(k.xFormat);
  io.Format(k.yFormat);
  io.Format(k.zFormat);
  io.Format(k.errorFormat);
}

// The members of the layout of interpolation records before 9 that this one has not: a
// Long saying the estimates were made at the points of a file (in place of the
// discretisation points) and one discretisation level (0 to 6) for both directions.
struct OlderInterpolationMembers {
  std::int32_t atPoints = 0;
  std::int32_t level = 0;
};

// The members of an interpolation record up to its formats. The layout before 9 (`older`
// given) follows the same order with the later members left out: no discretisation points,
// no error-as-SD switch, one interval for X and Y.
template <class Io>
void WalkInterpolationHead(Io& io, InterpolationSettings& k, OlderInterpolationMembers* older = nullptr) {
  io.Long(k.pointKriging);
  if (older) {
    io.Long(older->atPoints);
  } else {
    io.Long(k.discretizationX);
    io.Long(k.discretizationY);
  }
  io.Text(k.pointsFile);
  io.Long(k.outputFormat);
  if (!older) io.Flag(k.errorAsSD);
  io.Flag(k.boundZ);
  io.Text(k.setTitle);
  if (older) io.Long(older->level);
  io.Double(k.xInterval);
  if (!older) io.Double(k.yInterval);
  io.Double(k.blockSizeX);
  io.Double(k.blockSizeY);
  io.Long(k.maxNeighbors);
  io.Double(k.searchRadius);
  io.Flag(k.usePolygon);
  WalkGridDescription(io, k);
}

template <class Io>
void Walk(Io& io, InterpolationSettings& k) {
  WalkInterpolationHead(io, k);
  io.Flag(k.indicatorKriging);
  io.Long(k.cutoffCount);
  io.Doubles(k.cutoffs);
  io.Long(k.krigingType);
  io.Long(k.runMode);
  io.Flag(k.useOctants);
  io.Long(k.octantMax);
  io.Long(k.searchShape);
  io.Double(k.searchWidth);
  io.Double(k.searchLength);
  io.Double(k.searchAngle);
  io.Long(k.minNeighbors);
  io.Longs(k.driftTerms);
  io.Flag(k.polynomialTrend);
  io.Flag(k.driftDefined);
  io.Text(k.driftFile);
  io.Long(k.driftXColumn);
  io.Long(k.driftYColumn);
  io.Long(k.driftDataColumn);
  io.Flag(k.nsMeansDefined);
  io.Text(k.nsMeansFile);
  io.Long(k.nsMeansXColumn);
  io.Long(k.nsMeansYColumn);
  io.Long(k.nsMeansDataColumn);
  io.Flag(k.estimateTrend);
  io.Text(k.spareSlotFile);
  io.Longs(k.spareSlotColumns);
  io.Flag(k.jackknifeDefined);
  io.Text(k.jackknifeFile);
  io.Long(k.jackknifeXColumn);
  io.Long(k.jackknifeYColumn);
  io.Long(k.jackknifeDataColumn);
  io.Long(k.jackknifeDriftColumn);
  io.Flag(k.relativeVariogram);
  io.Long(k.validationType);
  io.Flag(k.regularGrid);
  io.Flag(k.gridPointsDefined);
  io.Text(k.gridPointsFile);
  io.Long(k.gridPointsXColumn);
  io.Long(k.gridPointsYColumn);
  io.Double(k.skMean);
}

// The members of a variogram model that every version stores: the text, the fitted flag,
// the model type and the six fitted values per model type.
template <class Io>
void WalkModelHead(Io& io, VariogramModel& m) {
  io.Text(m.reserved);
  io.Flag(m.fitted);
  io.Long(m.modelType);
  for (ModelSlots* a : {&m.nugget, &m.partialSill, &m.majorRange, &m.minorRange, &m.rss, &m.r2})
    io.Doubles(*a);
}

template <class Io>
void Walk(Io& io, VariogramModel& m) {
  WalkModelHead(io, m);
  for (ModelSlots* a : {&m.sill, &m.effectiveRange, &m.effectiveMinorRange}) io.Doubles(*a);
  BestFit& b = m.bestFit;
  io.Long(b.bestModelType);
  for (double* d : {&b.nugget, &b.partialSill, &b.majorRange, &b.minorRange, &b.rss, &b.r2,
                    &b.sill, &b.effectiveRange, &b.effectiveMinorRange})
    io.Double(*d);
}

template <class Io>
void Walk(Io& io, FractalFit& f) {
  io.Double(f.fractalDimension);
  io.Double(f.fractalDimensionError);
  io.Double(f.r2);
  io.Long(f.classesUsed);
  io.Double(f.intercept);
  io.Double(f.slope);
  io.Flag(f.valid);
}

}  // namespace zq
