// frmPreferences: the modal "Preferences" dialog over the program-wide preferences and the
// import defaults, in three tabs ("General", "Data File Import", "Analyses"). Its edits live in
// its controls until OK ("Save/Exit") stores them, carries out what they require elsewhere and
// saves them to the settings store; Cancel (also Esc and the close box) puts the preferences
// back as the dialog found them. The rules of its boxes and resets are in preference_rules.h
// and preference_form.h.
#pragma once

#include <QDialog>
#include <array>

#include "preferences/preference_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace zq {

class frmPreferences : public QDialog {
  Q_OBJECT
 public:
  // The help topics of the tabs "general", "data" and "analyses".
  static constexpr int kHelpGeneral = 30, kHelpData = 37, kHelpAnalyses = 44;

  // Load: builds the controls, places the dialog where it was last closed (else centres it),
  // fills every control from the preferences and import defaults and selects "General".
  explicit frmPreferences(QWidget* parent = nullptr);
  // Unload: saves the position.
  ~frmPreferences() override;

  // The controls as a form, and a form into the controls (check boxes and options run their
  // rules as a click would).
  PreferenceForm ReadForm() const;
  void ShowForm(const PreferenceForm& f);

  // Handlers, as the buttons run them.
  void cmdExit_Click();    // OK: false conflicts keep the dialog open
  void cmdCancel_Click();  // also Esc and the close box
  void cmdResetGeneral_Click();
  void cmdResetData_Click();
  void cmdResetAnalyses_Click();
  void cmdGlobalReset_Click();

  // One number format: its option pair (0 "Automatic", 1 "User-defined"), box and arrows.
  struct FormatPanel {
    QGroupBox* frame = nullptr;
    std::array<QRadioButton*, 2> opt{};
    QLineEdit* txt = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
  };
  // A count box with its arrows.
  struct SpinBox {
    QLineEdit* txt = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
  };

  QTabWidget* tabPreferences = nullptr;
  QPushButton* cmdGlobalReset = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdExit = nullptr;
  // General.
  QCheckBox* chkToolTips = nullptr;
  QCheckBox* chkZNameInWindowTitle = nullptr;
  QCheckBox* chkShowAllWarnings = nullptr;
  QLineEdit* txtMissingValueIndicator = nullptr;
  QPushButton* pnlWindowBackgroundColor = nullptr;
  QPushButton* pnlGraphBackgroundColor = nullptr;
  QGroupBox* fraPlaces = nullptr;
  std::array<FormatPanel, kFormatRows> format{};  // X, Y, Z, Z transformed, Z2, Z2 transformed, drift
  QPushButton* cmdResetGeneral = nullptr;
  // Data File Import.
  QComboBox* boxInputFormatType = nullptr;
  QLineEdit* txtFileExtension = nullptr;
  std::array<QLineEdit*, kColumnBoxes> txtColumn{};  // txtSIDField ... txtDriftField
  SpinBox wsDataDecimals;                            // txtWSDataDecimals, updWSDataDecimals
  QCheckBox* chkDefaultRebuildOnImport = nullptr;
  QCheckBox* chkDefaultRebuildOnReassign = nullptr;
  QPushButton* cmdResetData = nullptr;
  // Analyses.
  SpinBox activeLagPercent, nLagIntervals, nSubsamples, nSimulations;
  QCheckBox* chkSemOffset = nullptr;
  QCheckBox* chkAutoAnisoMap = nullptr;
  QCheckBox* chkSubsample = nullptr;
  QLineEdit* txtIDWPower = nullptr;
  QLineEdit* txtIDWSmoothing = nullptr;
  QCheckBox* chkIDWNormal = nullptr;
  QCheckBox* chkUseDifferentSeed = nullptr;
  QCheckBox* chkUseMultigridRefinements = nullptr;
  QCheckBox* chkReportVarianceAsSD = nullptr;
  QCheckBox* chkAutoDrawMap = nullptr;
  QPushButton* cmdResetAnalyses = nullptr;

 protected:
  void reject() override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildGeneralTab();
  QWidget* BuildDataTab();
  QWidget* BuildAnalysesTab();
  FormatPanel BuildFormatPanel(int row, QWidget* parent);
  SpinBox BuildSpinBox(const QString& box, const QString& arrows, QWidget* parent);
  void InstallEntries();
  void ConnectHandlers();
  void Describe(QWidget* w, const char* tip, const char* hint);
  void SetTooltips();
  void OnTabChanged(int index);
  void FormatOptionSelected(int row, int index);
  void VariogramBoxClicked(QCheckBox* box, bool checked);
  void ColorPanelClicked(QPushButton* panel, const char* title);
  void Spin(QLineEdit* box, const SpinRule& rule, bool up);

  PreferenceSnapshot snapshot_;
  bool dialogLoading_ = false;
  bool correctingExtension_ = false;
};

// ID_Preferences: opens the dialog modally and unloads it when it closes.
void RegisterPreferencesCommands();

}  // namespace zq
