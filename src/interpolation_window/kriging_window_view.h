// What the interpolation window shows for the settings as they stand: every option selected,
// every box ticked, every text, which controls are enabled, the method tab in front and the
// entries of the output format list. LoadKrigingWindow computes it here, without a window,
// and the window only paints it, so what a user sees follows from the settings alone.
//
// Computing the view also settles the few settings that the window itself decides: an unset
// probability threshold gets its default, one-dimensional data use the isotropic models of
// cokriging and simulation, and the output file takes the extension of its format.
#pragma once

#include <optional>
#include <string>

namespace zq::krigwin {

// A field of the window: a label, a text box and a spin button showing one setting, enabled
// and disabled together.
struct FieldView {
  std::string text;
  bool enabled = true;
};

// An option group: the selected index (nullopt: the selection stays as it is).
using Choice = std::optional<int>;

struct KrigingWindowView {
  // Method tab ("krig", "idw", "simulate", "cokrig") and the Validate button.
  std::string methodTab = "krig";
  bool validateEnabled = true;

  // Kriging tab.
  Choice krigType;             // optKrigType: 0 "Ordinary", 1 "Simple"
  Choice krigSimpleType;       // optKrigSimpleType: 0 "Stationary", 1 "Nonstationary"
  bool krigSimpleTypeEnabled = false;
  bool defineNonstationaryEnabled = false;
  FieldView simpleKrigingMean;
  bool externalDriftEnabled = true;
  std::optional<bool> externalDriftTicked;  // nullopt: the tick stays
  bool polynomialTrendEnabled = true;
  bool polynomialTrendTicked = false;
  bool defineDriftEnabled = true;
  bool definePolynomialEnabled = true;
  bool indicatorTicked = false;
  FieldView cutoff;
  int krigVariogram = 0;  // optKrigVariogram
  bool krigUseRelative = false;
  int krigDiscretization = 0;  // optKrigDiscretization: 0 block, 1 point
  FieldView krigDiscretizationX, krigDiscretizationY;

  // Validation.
  Choice validationType;  // optKrigValidationType: 0 cross-validate, 1 jackknife
  bool defineJackknifeEnabled = false;
  // Said when jackknifing with external drift needs a drift column the jackknife sheet lacks.
  std::string jackknifeNote;

  // Primary search.
  std::string searchAngleCaption;
  int searchShape = 0;  // optSearchShape
  FieldView searchRadius, searchAngle, searchLength, searchWidth;
  bool octantTicked = false;
  FieldView octantMaximum;
  std::string minNeighbors, maxNeighbors;

  // Covariate search.
  bool sameAsPrimary = true;
  bool covariateTabEnabled = true;  // every control of the covariate tab but "Same as primary"
  int searchShape2 = 0;
  FieldView searchRadius2, searchAngle2, searchLength2, searchWidth2;
  bool octantTicked2 = false;
  FieldView octantMaximum2;
  FieldView minNeighbors2, maxNeighbors2;

  // Cokriging tab.
  Choice cokrigType;  // optCoKrigType: 0 "Ordinary", 1 "Simple", 2 "Standardized Ordinary"
  Choice cokrigModelZ, cokrigModelZ2, cokrigModelX;  // 0 "Iso", 1 "Aniso"
  std::optional<bool> cokrigAnisoEnabled;
  bool cokrigUseRelative = false;
  int cokrigDiscretization = 0;
  FieldView cokrigDiscretizationX, cokrigDiscretizationY;

  // Distance weighting tab.
  std::string power, smoothing;
  int distanceWeighting = 0;  // 0 inverse, 1 normal

  // Simulation tab.
  Choice simModel;
  bool simAnisoEnabled = true;
  FieldView nMultigrids;
  bool multigridTicked = true;
  std::string nSimulations;
  bool differentSeedTicked = false;
  Choice simKrigingType;
  bool simSecondaryDataEnabled = false;
  int simOutput = 0;
  std::string probabilityThreshold;

  // Interpolation range and grid (empty texts while no data are built).
  std::string xMin, xMax, xInterval, xCount, xDash;
  std::string yMin, yMax, yInterval, yCount, yDash;
  std::optional<bool> yRowVisible;
  std::optional<bool> polygonEnabled;
  bool polygonTicked = false;
  bool boundZTicked = false;
  bool definePolygonEnabled = false;
  bool defineZBoundsEnabled = false;
  int gridKind = 0;  // optInterpolationGrid: 0 regular, 1 specified points
  bool defineUniformGridEnabled = true;
  bool defineGridEnabled = false;

  // Output.
  std::string outputFile;  // abbreviated to 48 characters
  int outputFormatIndex = 0;  // -1: no entry selected
  int errorOutput = 0;  // optKrigOutput: 0 variance, 1 standard deviation
};

// The view of the settings in State(); settles the settings named above and marks the
// project modified when it changed one of them.
KrigingWindowView PrepareKrigingWindow();

// Whether jackknifing under external drift lacks the drift column it needs: jackknife data
// are defined and their sheet holds data in fewer than 4 columns (3 for one-dimensional
// data), or there is no sheet.
bool JackknifeSheetLacksDriftColumn();

}  // namespace zq::krigwin
