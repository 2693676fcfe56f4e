// frmGraphAnnotate: the modal "Graph Settings" dialog through which every graph window edits
// the appearance of its graph: titles, fonts, axes, ticks, legend, colours, borders, lines,
// symbols, bars and the 3-D and contour options. It works on the editor's working records
// (graphCurrentDetails, graphCurrentStyle, graphCurrentContours); graph windows reach it
// through EditGraph (graph_edit_qt.h), which copies their records in and out.
//
// GraphAnnotateKL fills the controls from the working records (the filling marks nothing),
// shows the dialog modally and returns how it was closed. OK and Apply Now store back the
// controls the user changed, and only those; Cancel stores nothing. Each change of a
// control sets graphChanged, so that the calling window redraws.
#pragma once

#include <QDialog>
#include <QSet>
#include <array>
#include <functional>

#include "core/records.h"
#include "graph_settings/graph_edit.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace zq {

struct RangeBlock;
struct WholeBoxLimits;

class frmGraphAnnotate : public QDialog {
  Q_OBJECT
 public:
  // The help topics of the four tabs ("general", "axis scaling", "axis titles",
  // "contour details").
  static constexpr int kHelpGeneral = 21, kHelpAxisScaling = 22, kHelpAxisTitles = 23, kHelpContours = 24;

  // Load: builds the controls, restores the position saved at the last unload (else
  // centres the dialog) and reopens the tab selected then.
  explicit frmGraphAnnotate(QWidget* parent = nullptr);
  // Unload: saves the position and the selected tab.
  ~frmGraphAnnotate() override;

  // Fills the controls from the working records, shows the dialog modally and returns how
  // it was closed. Called again for every pass of an edit (Apply Now) on the same dialog.
  GraphEditEnd GraphAnnotateKL();

  // Handlers, as the buttons run them.
  void cmdExit_Click();      // OK
  void cmdApplyNow_Click();  // Apply Now
  void cmdCancel_Click();    // Cancel (also the close box and Esc)
  void cmdGraphColorDefault_Click();
  void cmdContoursDefine_Click();
  void cmdDefinePostingSymbols_Click();

  // The controls the user changed since the filling (a control's object name).
  bool WasChanged(const QObject* control) const { return changed_.contains(control); }

  // --- Controls (the names the editor's handlers and the tests use) ---
  QTabWidget* tabGraphAnnotate = nullptr;
  QPushButton* cmdExit = nullptr;
  QPushButton* cmdApplyNow = nullptr;
  QPushButton* cmdCancel = nullptr;

  // A font shown as three labels (name, size, style) in the font's colour, with its button.
  struct FontGroup {
    QGroupBox* frame = nullptr;
    QLabel* name = nullptr;
    QLabel* size = nullptr;
    QLabel* style = nullptr;
    QPushButton* change = nullptr;
  };
  // General tab.
  QGroupBox* fraGraphTitle = nullptr;
  QLineEdit* txtGraphTitle = nullptr;
  FontGroup titleFont;  // Frame3D2, lblGraphTitleFont*, cmdGraphTitleFontChange
  QGroupBox* fraGraphFootnote = nullptr;
  QLineEdit* txtGraphFootnote = nullptr;
  FontGroup footnoteFont;  // SSFrame1, lblGraphFootnoteFont*, cmdGraphFootnoteFontChange
  QGroupBox* fraLegend = nullptr;
  QLineEdit* txtLegend = nullptr;
  FontGroup legendFont;  // SSFrame3, lblGraphLegendFont*, cmdGraphLegendFontChange
  QTabWidget* SSActiveTabs1 = nullptr;
  QPushButton* pnlPlotExterior = nullptr;
  QPushButton* pnlPlotInterior = nullptr;
  QPushButton* pnlLegendInterior = nullptr;
  QLabel* lblGraphLegendInterior = nullptr;
  QCheckBox* chkGraphPlotInteriorBox = nullptr;
  QPushButton* cmdGraphColorDefault = nullptr;
  QLabel* lblBordersGraph = nullptr;
  QComboBox* boxBordersGraph = nullptr;
  QLineEdit* txtBordersGraphWidth = nullptr;
  QCheckBox* chkBordersGraphPrint = nullptr;
  QLabel* lblBordersLegend = nullptr;
  QComboBox* boxBordersLegend = nullptr;
  QLineEdit* txtBordersLegendWidth = nullptr;
  QCheckBox* chkBordersLegendPrint = nullptr;
  QLabel* lblLinesModel = nullptr;
  QComboBox* boxLineModelPattern = nullptr;
  QLineEdit* txtLinesModelWidth = nullptr;
  QPushButton* pnlLinesModelColor = nullptr;
  QLabel* lblLinesSVar = nullptr;
  QComboBox* boxLinesSvarPattern = nullptr;
  QLineEdit* txtLinesSvarWidth = nullptr;
  QPushButton* pnlLinesSVarColor = nullptr;

  // One axis: its scaling (Axis Scaling tab) and its format (Axis Titles, Labels tab).
  // Element 0 is X, 1 Y, 2 Z.
  struct AxisControls {
    QGroupBox* frame = nullptr;       // fraXAxis
    QGroupBox* rangeFrame = nullptr;  // "Numeric Range"
    std::array<QRadioButton*, 2> optOrigin{};  // "auto - zero origin", "user-defined"
    QLineEdit* txtMin = nullptr;
    QLineEdit* txtMax = nullptr;
    QGroupBox* ticksFrame = nullptr;  // "Number of Ticks"
    QLabel* lblMajor = nullptr;
    QLineEdit* txtMajor = nullptr;
    QToolButton* updMajorUp = nullptr;
    QToolButton* updMajorDown = nullptr;
    QLabel* lblMinor = nullptr;
    QLineEdit* txtMinor = nullptr;
    QToolButton* updMinorUp = nullptr;
    QToolButton* updMinorDown = nullptr;
    QWidget* pnlFormat = nullptr;  // pnlXAxisFormat
    QLabel* lblTitle = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtDecimals = nullptr;
    QToolButton* updDecimalsUp = nullptr;
    QToolButton* updDecimalsDown = nullptr;
    QCheckBox* chkExponential = nullptr;
  };
  std::array<AxisControls, 3> axis;
  QGroupBox* FraBars = nullptr;
  QLineEdit* txtNumberofBars = nullptr;
  QToolButton* updNumberofBarsUp = nullptr;
  QToolButton* updNumberofBarsDown = nullptr;
  QComboBox* boxElementPattern = nullptr;
  QPushButton* pnlBarColor = nullptr;
  QGroupBox* fraSymbols = nullptr;
  QComboBox* boxSymbolType = nullptr;
  QLineEdit* txtSymbolSize = nullptr;
  QToolButton* updSymbolSizeUp = nullptr;
  QToolButton* updSymbolSizeDown = nullptr;
  QPushButton* pnlSymbolColor = nullptr;
  QCheckBox* chkSymbolsConnect = nullptr;
  QGroupBox* fraPostingSymbols = nullptr;
  QPushButton* cmdDefinePostingSymbols = nullptr;

  // Axis Titles, Labels tab.
  QGroupBox* fraAxisFormat = nullptr;
  FontGroup axisTitlesFont;  // fraTitleFont
  FontGroup axisValuesFont;  // fraValuesFont
  QCheckBox* chkAxisLinesAllsides = nullptr;
  QLabel* lblAxisLinesWidth = nullptr;
  QLineEdit* txtAxisLinesWidth = nullptr;

  // Contour Details tab.
  QRadioButton* optGraphType2 = nullptr;  // optGraphType(2) "2-d"
  QRadioButton* optGraphType3 = nullptr;  // optGraphType(3) "3-d"
  QCheckBox* chkSurfaceContour = nullptr;
  QCheckBox* chkSurfaceColorBands = nullptr;
  QCheckBox* chkSurfaceSmoothing = nullptr;
  QCheckBox* chkSurfaceSolidPedestal = nullptr;
  QCheckBox* chkSurfaceWireframe = nullptr;
  QLabel* lblSurfaceWireframeWeave = nullptr;
  QLineEdit* txtSurfaceWireframeWeave = nullptr;
  QToolButton* updSurfaceWireframeWeaveUp = nullptr;
  QToolButton* updSurfaceWireframeWeaveDown = nullptr;
  QLineEdit* txtNumberOfContours = nullptr;
  QToolButton* updNumberOfContoursUp = nullptr;
  QToolButton* updNumberOfContoursDown = nullptr;
  QPushButton* cmdContoursDefine = nullptr;
  QCheckBox* chkShowLegend = nullptr;
  QRadioButton* optLegendContinuous = nullptr;  // optLegendType(0)
  QRadioButton* optLegendStepped = nullptr;     // optLegendType(1)
  QCheckBox* chkCeilingContourLines = nullptr;
  QCheckBox* chkCeilingColorBands = nullptr;
  QCheckBox* chkFloorContourLines = nullptr;
  QCheckBox* chkFloorColorBands = nullptr;
  QCheckBox* chkGridLinesX = nullptr;
  QCheckBox* chkGridLinesY = nullptr;
  QCheckBox* chkGridLinesZ = nullptr;
  QLineEdit* txtHeightWidth = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 public slots:
  void reject() override;  // Esc and the close box press Cancel

 private:
  // Building (frmGraphAnnotate.cpp).
  QWidget* BuildGeneralTab();
  QWidget* BuildAxisScalingTab();
  QWidget* BuildAxisTitlesTab();
  QWidget* BuildContourTab();
  QGroupBox* BuildAxisScaling(int a);
  QWidget* BuildAxisFormat(int a);
  FontGroup BuildFontGroup(const QString& frameName, const QString& prefix, const QString& buttonName,
                           const QString& buttonCaption, QWidget* parent);
  QPushButton* ColorPanel(const QString& name, const QString& dialogTitle, QWidget* parent);
  void InstallEntries();
  void ConnectHandlers();
  void Describe(QWidget* w, const char* tip, const char* hint);
  void SetTooltips();

  // Handlers (frmGraphAnnotate.cpp).
  void MarkChanged(const QObject* control);
  void OriginClicked(int a, int index);
  void ExponentialClicked(int a, bool checked);
  void AxisBoxPairClicked(QCheckBox* clicked, bool checked);
  void WireframeClicked(bool checked);
  void ProjectionClicked(bool threeD);
  void SymbolTypeClicked(int position);
  void ColorPanelClicked(QPushButton* panel);
  void FontButtonClicked(FontGroup& group);
  void Spin(QLineEdit* box, long lower, long upper, bool up);
  void ContourCountChanged(long count);
  void SetLocked(QLineEdit* box, bool locked);
  void SetWeaveEnabled(bool enabled);
  void OnTabChanged(int index);

  // Filling and storing (frmGraphAnnotateStore.cpp).
  void Fill();
  void FillAxis(int a, const GraphAxis& source, bool showUserLimits);
  void FillZAxis();
  void FillContours();
  void PlaceFramesByKind();
  void Store();
  void StoreAxis(int a, GraphAxis& target);
  void StoreRange(int a, const RangeBlock& block);
  void StoreZAxis();
  void StoreStyle();
  void StoreContours();
  bool Changed(const QObject* c) const { return changed_.contains(c); }
  bool ChangedFont(const FontGroup& g) const;

  QGridLayout* scalingGrid_ = nullptr;
  QVBoxLayout* formatLayout_ = nullptr;
  QSet<const QObject*> changed_;
  bool filling_ = false;
  GraphEditEnd end_ = GraphEditEnd::Cancel;
};

// The colour a colour panel shows, and setting it.
Rgb PanelColor(const QPushButton* panel);
void SetPanelColor(QPushButton* panel, Rgb color);
// The colour of a font group's labels.
Rgb FontLabelColor(const QLabel* label);

}  // namespace zq
