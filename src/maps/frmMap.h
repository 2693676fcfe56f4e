// The map window "Map": the map input file and its format, the variates to map with the
// grid's ranges, the map type, legend, contour bands, surface, ceiling, floor and grid-line
// options, and Draw. The window owns no data: every control shows or edits the map state,
// and the commands are those of maps/map_commands.h.
#pragma once

#include <QHash>
#include <QPointer>

#include "maps/map_hooks.h"
#include "shell/frmChild.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace zq {

enum class MapAppearance;

class frmMap : public ChildWindow {
  Q_OBJECT
 public:
  frmMap();
  ~frmMap() override;
  static frmMap* Instance();  // created, hidden, when first needed
  static frmMap* Existing();

  void SetWindowCaption() override;
  void onActivated() override;

  // Shows the map state: the display of the map input loading and every check box, option
  // and box (without running their handlers).
  void Refresh(const MapWindowDisplay& display);
  // The format list's entry and the View button alone.
  void ShowFileControls(int fileTypeEntry, bool viewEnabled);
  // The map type option chosen (as a click on it), and the controls it leaves usable.
  void optGraphType_Click(int index);
  // A map type selected from code: runs the handler as a click does, unless its button is
  // selected already (an option button selected again is no click).
  void SelectGraphType(int index);
  void EnableForMapType(int mapType);

  // Handlers.
  void cmdDraw_Click();
  void cmdSelectFile_Click();
  void cmdViewFile_Click();
  void cmdContoursDefine_Click();
  void cmdExit_Click();
  void boxMapInputFileType_Click(int entry);
  void chkDrawZ_Click(bool checked);
  void chkDrawZSD_Click(bool checked);
  void chkDrawPosting_Click(bool checked);
  void Appearance_Click(MapAppearance which, bool checked);
  void optLegendType_Click(int index);
  void updNumberOfContours_Click(bool up);
  void updSurfaceWireframeWeave_Click(bool up);

  // Map Input File
  QGroupBox* fraYAxis = nullptr;
  QLineEdit* txtMapInputFile = nullptr;
  QLabel* lblFileType = nullptr;
  QComboBox* boxMapInputFileType = nullptr;
  QPushButton* cmdSelectFile = nullptr;
  QPushButton* cmdViewFile = nullptr;
  // Variate to Map / Map Grid
  QGroupBox* SSPanel5 = nullptr;
  QCheckBox* chkDrawZ = nullptr;
  QCheckBox* chkDrawZSD = nullptr;
  QCheckBox* chkDrawPosting = nullptr;
  QLabel *lblRequestedXMin = nullptr, *lblRequestedXMax = nullptr, *lblRequestedYMin = nullptr,
         *lblRequestedYMax = nullptr, *lblFileZMin = nullptr, *lblFileZMax = nullptr, *lblFileZSDMin = nullptr,
         *lblFileZSDMax = nullptr, *lblNZ = nullptr, *lblZVariance = nullptr;
  QLabel* lblDash[4] = {};
  // Map Appearance
  QGroupBox* SSPanel6 = nullptr;
  QWidget* pnlGraphType = nullptr;
  QLabel *lblGraphType = nullptr, *lblLegend = nullptr, *lblContourLevels = nullptr, *lblNumberOfContours = nullptr,
         *lblSurface = nullptr, *lblSurfaceWireframeWeave = nullptr, *lblCeiling = nullptr, *lblFloor = nullptr,
         *lblGridLines = nullptr;
  QRadioButton* optGraphType[4] = {};  // 1 "1-d", 2 "2-d", 3 "3-d"
  QRadioButton* optLegendType[2] = {};  // 0 "Continuous", 1 "Stepped"
  QCheckBox *chkShowLegend = nullptr, *chkSurfaceContour = nullptr, *chkSurfaceColorBands = nullptr,
            *chkSurfaceSmoothing = nullptr, *chkSurfaceSolidPedestal = nullptr, *chkSurfaceWireframe = nullptr,
            *chkCeilingContourLines = nullptr, *chkCeilingColorBands = nullptr, *chkFloorContourLines = nullptr,
            *chkFloorColorBands = nullptr, *chkGridLinesX = nullptr, *chkGridLinesY = nullptr,
            *chkGridLinesZ = nullptr;
  QLineEdit* txtNumberOfContours = nullptr;
  QToolButton* updNumberOfContours[2] = {};  // up, down
  QPushButton* cmdContoursDefine = nullptr;
  QLineEdit* txtSurfaceWireframeWeave = nullptr;
  QToolButton* updSurfaceWireframeWeave[2] = {};
  QPushButton* cmdDraw = nullptr;
  QPushButton* cmdExit = nullptr;

 private:
  void BuildControls();
  void InstallEntries();
  void ShowWeaveEnabled();
  QCheckBox* AppearanceBox(MapAppearance which) const;
  QHash<QObject*, QString> hints_;
};

}  // namespace zq
