// Text boxes with spin arrows (see spin_box_qt.h).
#include "platform/spin_box_qt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zq {

namespace {

// Up and Down in the box click the arrows (when enabled).
class SpinKeys : public QObject {
 public:
  SpinKeys(QLineEdit* box, QToolButton* up, QToolButton* down) : QObject(box), up_(up), down_(down) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QToolButton* b = k->key() == Qt::Key_Up ? up_.data() : k->key() == Qt::Key_Down ? down_.data() : nullptr;
    if (!b) return false;
    if (b->isEnabled() && b->isVisibleTo(b->window())) b->click();
    return true;
  }

 private:
  QPointer<QToolButton> up_, down_;
};

}  // namespace

QToolButton* SpinArrow(Qt::ArrowType type, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setArrowType(type);
  b->setFixedSize(18, 11);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRepeat(true);
  return b;
}

QWidget* BoxWithSpin(QLineEdit* box, QToolButton* up, QToolButton* down, QWidget* parent) {
  auto* w = new QWidget(parent);
  w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  h->addWidget(box);
  auto* v = new QVBoxLayout;
  v->setSpacing(0);
  v->addWidget(up);
  v->addWidget(down);
  h->addLayout(v);
  new SpinKeys(box, up, down);
  return w;
}

}  // namespace zq
