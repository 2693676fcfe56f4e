// Text boxes with spin arrows (see spin_box_qt.h).
#include "platform/spin_box_qt.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"

namespace zq {

namespace {

// An arrow of a spin pair, bound to its box. Its clicks (the mouse, the repeat while held)
// are steps the box's entry helper is told of: the new text is stored, and the box left with
// it is not judged again. It is drawn as an arrow that never has the focus.
//
// A mouse press gives the keyboard to the first control under the pointer, from the one
// pressed outwards, that takes the focus by a click, and stops at one that has it. An arrow
// takes no focus, so the press would go on to its child window's frame, which would take the
// keyboard from the box for a moment: the box would be left and its entry judged before the
// arrow's step reads it. While the pointer is over an arrow, the arrow stands for the control
// of its window that has the keyboard (its focus proxy), where that search stops: a press
// there moves no keyboard. A press on an arrow of another window still activates that window.
class SpinArrowButton : public QToolButton {
 public:
  using QToolButton::QToolButton;
  QPointer<QLineEdit> box;
  StepUndo undo = StepUndo::TextAtFocus;
  StepFrom from = StepFrom::TypedText;
  bool repeated = false;  // the press held down has stepped by the repeat

  template <typename Press>
  auto StepTold(Press press) {
    const QString before = box ? box->text() : QString();
    const QPointer<QLineEdit> stepped = box;
    if (stepped) TextEntryStepping(stepped, true);
    auto result = press();
    if (stepped) {
      TextEntryStepping(stepped, false);
      if (stepped->text() != before) {
        if (undo == StepUndo::TextBeforeStep) TextEntryStepped(stepped, before);
        else TextEntryStepped(stepped);
      }
    }
    return result;
  }

  // What was typed is judged before the step, as leaving its box would judge it: in another box
  // of the window, since the step may fill the window again from what is stored; in the arrow's
  // own box when the step works from the stored value. False when the user was told of a
  // refusal: no step follows. After a silent refusal the box shows the stored value again, and
  // the step goes on from it.
  bool EntryJudged() {
    QWidget* keyboard = QApplication::focusWidget();
    if (!keyboard || keyboard == this) return true;
    if (keyboard == box) {
      if (from == StepFrom::TypedText) return true;
    } else if (WindowFrameOf(keyboard) != WindowFrameOf(this)) {
      return true;
    }
    return JudgeTextEntry(keyboard) != EntryJudgement::RefusedWithMessage;
  }

  // Up or Down in the box: a step as a click of the arrow gives it.
  void KeyStep() {
    if (EntryJudged()) StepTold([this] { return click(), true; });
  }

  void StandForTheKeyboard() {
    QWidget* keyboard = window()->focusWidget();
    setFocusProxy(keyboard && keyboard != this && WindowFrameOf(keyboard) == WindowFrameOf(this) ? keyboard : nullptr);
  }

 protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::Enter:
        StandForTheKeyboard();
        break;
      case QEvent::Leave:
        setFocusProxy(nullptr);
        break;
      case QEvent::MouseButtonPress:
        repeated = false;
        break;
      case QEvent::MouseButtonRelease:
        // An arrow held down has stepped while it was held: letting go ends the steps, and is no
        // click of its own (the one step more would follow the hand that let go). A release
        // held back while a step ran is let go of here too.
        if (repeated && isDown() && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
          repeated = false;
          setDown(false);
          QToolButton::event(e);  // the button forgets its press
          e->accept();
          return true;
        }
        [[fallthrough]];
      // The events on which a button clicks: a release, the repeat while held, Space let go.
      case QEvent::Timer:
      case QEvent::KeyRelease: {
        if (isDown() && !EntryJudged()) setDown(false);  // no click follows
        if (e->type() == QEvent::Timer && isDown()) repeated = true;
        return StepTold([&] { return QToolButton::event(e); });
      }
      default:
        break;
    }
    return QToolButton::event(e);
  }
  void initStyleOption(QStyleOptionToolButton* option) const override {
    QToolButton::initStyleOption(option);
    option->state &= ~QStyle::State_HasFocus;
  }
};

// The window system delivers a press to the window before Qt looks for the control that gets
// the keyboard: the arrow pressed stands for the control that has it now (the keyboard may have
// moved since the pointer came over the arrow).
class ArrowPressWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) ||
        !watched->isWindowType())
      return false;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == watched) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (auto* arrow = dynamic_cast<SpinArrowButton*>(top->childAt(at))) arrow->StandForTheKeyboard();
        break;
      }
    return false;
  }
};

// Up and Down in the box step as its arrows do (when shown and enabled), through the arrow's
// own step: what was typed is handled as a press of the arrow handles it.
class SpinKeys : public QObject {
 public:
  SpinKeys(QLineEdit* box, QToolButton* up, QToolButton* down) : QObject(box), up_(up), down_(down) {
    box->installEventFilter(this);
  }
  void SetArrows(QToolButton* up, QToolButton* down) {
    up_ = up;
    down_ = down;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QToolButton* b = k->key() == Qt::Key_Up ? up_.data() : k->key() == Qt::Key_Down ? down_.data() : nullptr;
    if (!b) return false;
    if (auto* arrow = dynamic_cast<SpinArrowButton*>(b); arrow && b->isEnabled() && b->isVisibleTo(b->window()))
      arrow->KeyStep();
    return true;
  }

 private:
  QPointer<QToolButton> up_, down_;
};

}  // namespace

QToolButton* SpinArrow(Qt::ArrowType type, QWidget* parent) {
  static QPointer<ArrowPressWatcher> watcher;
  if (!watcher && qApp) {
    watcher = new ArrowPressWatcher(qApp);
    qApp->installEventFilter(watcher);
  }
  auto* b = new SpinArrowButton(parent);
  b->setArrowType(type);
  b->setFixedSize(18, 11);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRepeat(true);
  return b;
}

void BindSpinArrows(QLineEdit* box, QToolButton* up, QToolButton* down, StepFrom from, StepUndo undo) {
  for (QToolButton* b : {up, down})
    if (auto* arrow = dynamic_cast<SpinArrowButton*>(b)) {
      arrow->box = box;
      arrow->from = from;
      arrow->undo = undo;
    }
  // The keys of every box with arrows go through this one path, so no box can step otherwise.
  for (QObject* child : box->children())
    if (auto* keys = dynamic_cast<SpinKeys*>(child)) return keys->SetArrows(up, down);
  new SpinKeys(box, up, down);
}

QWidget* BoxWithSpin(QLineEdit* box, QToolButton* up, QToolButton* down, QWidget* parent, StepFrom from) {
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
  BindSpinArrows(box, up, down, from);
  return w;
}

}  // namespace zq
