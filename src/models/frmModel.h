// frmModel: the variogram model windows, frmModelIso (isotropic model) and frmModelAniso
// (anisotropic model, with a major and a minor range about the variable's principal axis),
// one class for both and for the three variables. A modal dialog opened by the Model
// buttons of the autocorrelation windows: the user picks the model type, sets nugget, sill
// and effective ranges with sliders or boxes, refits automatically or prints the window;
// the charts and the interpolation window follow every change; OK keeps the model, Cancel
// (and the close box) puts back the one the window found.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <array>
#include <memory>

#include "models/model_editor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace zq {

class frmModel : public QDialog {
  Q_OBJECT
 public:
  // Opens the window of a variable modally and returns when it has closed.
  static void ShowModal(AnalysisVariable v, bool anisotropic, QWidget* parent = nullptr);
  // The window while it is open, else null.
  static frmModel* Current();

  frmModel(AnalysisVariable v, bool anisotropic, QWidget* parent = nullptr);
  ~frmModel() override;

  ModelEditor& editor() { return editor_; }
  // The caption: "Isotropic Variogram Model" or "Anisotropic Variogram Model" with the
  // variable's name.
  Q_INVOKABLE void SetWindowCaption();

  // The buttons and the model box, as their clicks run them.
  void cmdExit_Click();    // OK
  void cmdCancel_Click();  // Cancel, also the close box and Esc
  void cmdRefit_Click();   // Autofit
  void cmdPrint_Click();
  void boxModel_Click(int listIndex);
  // A slider moved by the user to a position (dragged: `settled` false; released, or moved
  // by a key or a click on its track: true).
  void SliderMoved(ModelParameter p, int position, bool settled);

  // The text a slider's tip shows ("50.5%").
  QString SliderTip(ModelParameter p) const;
  QSlider* Slider(ModelParameter p) const { return sliders_[static_cast<int>(p)]; }
  QLineEdit* Box(ModelParameter p) const { return boxes_[static_cast<int>(p)]; }

  QComboBox* boxModel = nullptr;
  QLineEdit* txtNugget = nullptr;
  QLineEdit* txtSill = nullptr;
  QLineEdit* txtRangeMajor = nullptr;
  QLineEdit* txtRangeMinor = nullptr;
  QSlider* sldNugget = nullptr;
  QSlider* sldSill = nullptr;
  QSlider* sldRangeMajor = nullptr;
  QSlider* sldRangeMinor = nullptr;
  QLabel* lblModelThisFit = nullptr;
  QLabel* lblSillProportionThisFit = nullptr;
  QLabel* lblR2ThisFit = nullptr;
  QLabel* lblRSSThisFit = nullptr;
  QLabel* lblModelAutoFit = nullptr;
  QLabel* lblSillProportionAutoFit = nullptr;
  QLabel* lblR2AutoFit = nullptr;
  QLabel* lblRSSAutoFit = nullptr;
  QLabel* lblFormula = nullptr;
  QLabel* lblSillProportion = nullptr;
  QLabel* lblR2 = nullptr;
  QLabel* lblRSS = nullptr;
  QPushButton* cmdExit = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdRefit = nullptr;
  QPushButton* cmdPrint = nullptr;

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void InstallEntries();
  void Apply(const ModelView& view);
  void SetSlider(QSlider* slider, int position);
  // After a box's entry: a slider that the press leaving the box goes to, moved by the entry.
  void NotePressOnMovedHandle(const std::array<int, 4>& positions);
  // The pointer at `at` while it holds the handle of slider k that a press aimed beside it
  // took hold of.
  void DragFromAimedPress(int k, QPoint at);
  void SetTooltips();
  std::string HintOf(QObject* watched) const;
  void Close(int result);

  ModelEditor editor_;
  std::array<QSlider*, 4> sliders_{};
  std::array<QLineEdit*, 4> boxes_{};
  std::array<QString, 4> tips_;
  // A slider's position, its box's text and its tip when its handle was pressed.
  struct Pressed {
    int position = 0;
    QString boxText, tip;
  };
  std::array<Pressed, 4> pressed_{};
  std::array<bool, 4> pressAimedAway_{};  // the press on its way was aimed where the handle was
  // The handle taken hold of by such a press: where the press was, the position then.
  struct AimedDrag {
    bool held = false;
    QPoint from;
    int position = 0;
  };
  std::array<AimedDrag, 4> aimedDrag_{};
  bool settingControls_ = false;
};

// Installs the model windows behind the Model buttons of the autocorrelation windows.
void RegisterModelWindowCommands();

}  // namespace zq
