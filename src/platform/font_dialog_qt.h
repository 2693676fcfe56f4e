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
  // The font chosen: the current font, with the face name the dialog opened on unless
  // another face was chosen, and its bold and italic unless a style of another weight or
  // slant was chosen. A face
  // that is not installed shows as its nearest match (in the style nearest to it there), which
  // is not the user's choice: left as it is, the stored name and style stay.
  QFont chosenFont() const;

  // The colour list: the sixteen basic colours by name, each with its swatch.
  QComboBox* boxColor = nullptr;

 private:
  void ShowSampleInColor();
  QFont opened_;  // the font asked for
  QFont shown_;   // the font the dialog showed for it
};

}  // namespace zq
