// The program's font dialog: the platform's font dialog (face, style, size, strikeout and
// underline) with a colour choice among its effects, as the graph settings' font buttons
// need it. Run through ChooseFont (dialog_runner_qt.h) like every common dialog.
#pragma once

#include <QColor>
#include <QFontDialog>

class QComboBox;

namespace zq {

class FontDialog : public QFontDialog {
  Q_OBJECT
 public:
  FontDialog(const QFont& initial, const QColor& color, QWidget* parent = nullptr);

  // The colour chosen in the list (black unless set or chosen).
  QColor currentColor() const;
  // Selects the colour in the list; a colour not in it is added as "Custom".
  void setCurrentColor(const QColor& color);
  // The font chosen: the current font, under the face name the dialog opened on unless
  // another face was chosen. A face that is not installed shows as its nearest match, which
  // is not the user's choice: left as it is, the stored name stays.
  QFont chosenFont() const;

  // The colour list: the sixteen basic colours by name, each with its swatch.
  QComboBox* boxColor = nullptr;

 private:
  void ShowSampleInColor();
  QString openedFamily_;  // the face name asked for
  QString shownFamily_;   // the face the dialog showed for it
};

}  // namespace zq
