// frmAutocorWS: the variogram values worksheet of one statistic kind of one variable: the
// plotted values of the five charts of the expanded window, one read-only sheet per
// direction set on five tabs. Created and listed once by the expanded window's List
// command; closed by its close box.
#pragma once

#include <QPointer>
#include <array>

#include "semivariance/semivariance_state.h"
#include "shell/frmChild.h"

class QTabWidget;

namespace zq {

class Worksheet;

class frmAutocorWS : public ChildWindow {
  Q_OBJECT
 public:
  // The loaded values window of a variable and kind, else null.
  static frmAutocorWS* Existing(AnalysisVariable v, int kind);
  // The loaded window, or a new one, loaded and listed (not yet shown).
  static frmAutocorWS* Open(AnalysisVariable v, int kind);
  // Unload every values window of the variable (the semivariance resets).
  static void UnloadAll(AnalysisVariable v);

  frmAutocorWS(AnalysisVariable v, int kind);
  ~frmAutocorWS() override;

  AnalysisVariable variable() const { return variable_; }
  int kind() const { return kind_; }
  // Fills the five sheets from the results and enables the directional tabs for
  // two-dimensional data only.
  void ListValues();
  // The sheet of a direction (-1 isotropic, 0, 45, 90, 135); null for another code.
  Worksheet* SheetOf(int direction) const;
  void SelectTab(int direction);
  int SelectedDirection() const;
  QTabWidget* tabs() const { return tabss; }
  // The print title: the first line of the data title ("Zequira Data" when empty), the
  // caption and the selected tab's caption, joined by blanks.
  QString PrintTitle() const;

  MenuContent menuContent() const override { return MenuContent::ReadOnlySheet; }
  bool pressPrint() override;
  void SetWindowCaption() override;
  void onActivated() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  AnalysisVariable variable_;
  int kind_;
  QTabWidget* tabss = nullptr;
  std::array<Worksheet*, 5> sheets_{};
  bool sortedOnLastColumn_ = false;
};

}  // namespace zq
