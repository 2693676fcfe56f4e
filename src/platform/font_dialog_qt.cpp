// The font dialog with its colour choice (see font_dialog_qt.h).
#include "platform/font_dialog_qt.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace zq {

namespace {

struct NamedColor {
  const char* name;
  QRgb rgb;
};
// The basic colours of the platforms' own font dialogs, in their order.
constexpr NamedColor kColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

QIcon Swatch(const QColor& color) {
  QPixmap pix(24, 12);
  pix.fill(color);
  QPainter p(&pix);
  p.setPen(Qt::black);
  p.drawRect(0, 0, pix.width() - 1, pix.height() - 1);
  return QIcon(pix);
}

void AddColor(QComboBox& box, const QString& name, const QColor& color) {
  box.addItem(Swatch(color), name, color);
}

}  // namespace

FontDialog::FontDialog(const QFont& initial, const QColor& color, QWidget* parent) : QFontDialog(initial, parent) {
  // The dialog's own widgets, where the colour list joins the effects; a desktop's native
  // font dialog would have no place for it.
  setOption(QFontDialog::DontUseNativeDialog);
  boxColor = new QComboBox(this);
  boxColor->setObjectName("boxColor");
  for (const NamedColor& c : kColors) AddColor(*boxColor, c.name, QColor::fromRgb(c.rgb));
  auto* label = new QLabel("Colo&r:", this);
  label->setBuddy(boxColor);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(boxColor, 1);
  // The effects are the group that holds the dialog's check boxes (strikeout, underline).
  QGroupBox* effects = nullptr;
  for (QCheckBox* b : findChildren<QCheckBox*>())
    if ((effects = qobject_cast<QGroupBox*>(b->parentWidget()))) break;
  if (effects && qobject_cast<QBoxLayout*>(effects->layout())) {
    label->setParent(effects);
    boxColor->setParent(effects);
    static_cast<QBoxLayout*>(effects->layout())->addLayout(row);
  } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    grid->addLayout(row, grid->rowCount(), 0);
  } else if (layout()) {
    layout()->addItem(row);
  }
  setCurrentColor(color.isValid() ? color : QColor(Qt::black));
  opened_ = initial;
  shown_ = currentFont();
  connect(boxColor, &QComboBox::currentIndexChanged, this, [this] { ShowSampleInColor(); });
  connect(this, &QFontDialog::currentFontChanged, this, [this] { ShowSampleInColor(); });
  ShowSampleInColor();
}

QFont FontDialog::chosenFont() const {
  QFont f = currentFont();
  if (opened_.family().isEmpty()) return f;
  if (f.family() == shown_.family()) f.setFamily(opened_.family());
  // The style the dialog picked for the face (its nearest to the one asked for, in whichever
  // face is shown) is not the user's choice either, unless it makes another weight or slant.
  if (f.bold() == shown_.bold() && f.italic() == shown_.italic()) {
    f.setStyleName(QString());
    f.setBold(opened_.bold());
    f.setItalic(opened_.italic());
  }
  return f;
}

QColor FontDialog::currentColor() const { return boxColor->currentData().value<QColor>(); }

void FontDialog::setCurrentColor(const QColor& color) {
  for (int i = 0; i < boxColor->count(); ++i)
    if (boxColor->itemData(i).value<QColor>().rgb() == color.rgb()) {
      boxColor->setCurrentIndex(i);
      return;
    }
  AddColor(*boxColor, "Custom", color);
  boxColor->setCurrentIndex(boxColor->count() - 1);
}

// The sample text (the line box inside a group of the dialog) shows the font in its colour.
void FontDialog::ShowSampleInColor() {
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (qobject_cast<QGroupBox*>(e->parentWidget())) {
      QPalette p = e->palette();
      p.setColor(QPalette::Text, currentColor());
      e->setPalette(p);
    }
}

}  // namespace zq
