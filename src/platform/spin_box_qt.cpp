// Text boxes with spin arrows (see spin_box_qt.h).
#include "platform/spin_box_qt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/text_entry_qt.h"

namespace zq {

namespace {

// Runs `press` (an arrow's click, which runs the window's step) and tells the box's entry
// helper when the step wrote the box: the new text is stored, and the box left with it is
// not judged again.
template <typename Press>
auto StepTold(QToolButton* arrow, Press press) {
  QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(arrow->focusProxy());
  const QString before = box ? box->text() : QString();
  auto result = press();
  if (box && box->text() != before) TextEntryStepped(box);
  return result;
}

// An arrow takes a click for its box (its focus proxy), so it shows as focused whenever the
// box has the keyboard; it is drawn as an arrow that never has the focus. Its clicks (the
// mouse, the repeat while held) are steps the box's entry helper is told of.
class SpinArrowButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  bool event(QEvent* e) override {
    return StepTold(this, [&] { return QToolButton::event(e); });
  }
  void initStyleOption(QStyleOptionToolButton* option) const override {
    QToolButton::initStyleOption(option);
    option->state &= ~QStyle::State_HasFocus;
  }
};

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
    if (b->isEnabled() && b->isVisibleTo(b->window())) StepTold(b, [b] { return b->click(), true; });
    return true;
  }

 private:
  QPointer<QToolButton> up_, down_;
};

// An arrow that takes a click for its box counts, for the Tab key, as a stop that leads to
// its box, except when the box itself has the keyboard. Right behind their box in the tab
// order, the arrows are passed by: Tab from the box goes on to the control after them, and
// Shift+Tab from that control comes back to the box. Anywhere else, Tab would bring the
// keyboard back to the box from elsewhere, and the controls between them could not be
// reached. A window that sets its own tab order around the box may put a control between
// them: the arrows go back behind their box whenever they are shown.
class SpinTabOrder : public QObject {
 public:
  SpinTabOrder(QLineEdit* box, QToolButton* up, QToolButton* down) : QObject(up), box_(box), up_(up), down_(down) {
    up->installEventFilter(this);
    Apply();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) Apply();
    return false;
  }

 private:
  void Apply() {
    if (!box_ || !up_ || !down_ || box_->window() != up_->window() || box_->window() != down_->window()) return;
    QWidget::setTabOrder(box_, up_);
    QWidget::setTabOrder(up_, down_);
  }

  QPointer<QLineEdit> box_;
  QPointer<QToolButton> up_, down_;
};

}  // namespace

QToolButton* SpinArrow(Qt::ArrowType type, QWidget* parent) {
  auto* b = new SpinArrowButton(parent);
  b->setArrowType(type);
  b->setFixedSize(18, 11);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRepeat(true);
  return b;
}

void BindSpinArrows(QLineEdit* box, QToolButton* up, QToolButton* down) {
  // A mouse press gives the keyboard to the first control under the pointer, from the one
  // pressed outwards, that takes the focus by a click. An arrow that took none would pass the
  // press on to its window, which would take the keyboard from the box for a moment: the box
  // would be left, its entry judged, before the arrow's step reads it. An arrow that takes a
  // click for its box keeps the keyboard there.
  for (QToolButton* b : {up, down}) {
    b->setFocusPolicy(Qt::ClickFocus);
    b->setFocusProxy(box);
  }
  new SpinTabOrder(box, up, down);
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
  BindSpinArrows(box, up, down);
  new SpinKeys(box, up, down);
  return w;
}

}  // namespace zq
