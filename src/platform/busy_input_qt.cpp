// Holding the user's input back from the windows while the program is busy.
#include "platform/busy_input_qt.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <iterator>
#include <utility>
#include <vector>

#include "core/analysis_state.h"

namespace zq {
namespace {

class InputHold : public QObject {
 public:
  explicit InputHold(QObject* parent) : QObject(parent) {
    // Always watching: a press on its way to its control is seen before any step begins.
    qApp->installEventFilter(this);
    fallback_.setSingleShot(true);
    fallback_.setInterval(250);
    connect(&fallback_, &QTimer::timeout, this, [this] {
      pressOnItsWay_ = nullptr;
      ScheduleSettle();
    });
  }

  void Begin() {
    held_.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w->windowType() == Qt::ToolTip) continue;
      held_.append(w);
      if (QWindow* handle = w->windowHandle()) held_.append(handle);
    }
    // A click under way completes: the release of a button held down now is delivered later.
    // (Releases held by an earlier busy state and not yet delivered stay held with them.)
    buttonsDown_ = QGuiApplication::mouseButtons();
    holding_ = true;
    settling_ = true;
  }

  void End() {
    if (!holding_) return;
    holding_ = false;
    // After the handler that ended the busy state has returned: the releases held, as if they
    // came now, then the work left for an idle moment. Until then a control held down takes no
    // repeat, so that no step begins before its release has been seen.
    ScheduleSettle();
  }

  bool holding() const { return holding_; }
  // The busy state has ended, but what it held back has not been delivered yet.
  bool settling() const { return settling_; }

  void Later(QObject* context, std::function<void()> call) { idle_.push_back({context, std::move(call)}); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (lettingGo_) return false;
    switch (event->type()) {
      case QEvent::Timer:
        if (!IsRepeat(receiver)) break;
        if (settling_ && Held(receiver)) return true;
        return !StillHeldDown(receiver);
      // What may take the release of the mouse button from a control held down: a modal window
      // over its window, the program's windows left for another program's, a menu opened.
      case QEvent::WindowBlocked:
        if (repeating_ && !ReleaseCanReach(repeating_)) LetGo(repeating_);
        break;
      case QEvent::WindowDeactivate:
        if (repeating_ && receiver == repeating_->window() && !QApplication::activeWindow()) LetGo(repeating_);
        break;
      case QEvent::Show:
        if (repeating_ && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->windowType() == Qt::Popup &&
            receiver != repeating_->window())
          LetGo(repeating_);
        break;
      case QEvent::MouseButtonPress:
        if (QWidget* control = RepeatingControl(receiver)) repeating_ = control;
        if (!event->spontaneous()) break;
        if (receiver->isWindowType()) {
          if (!holding_) pressOnItsWay_ = receiver;
        } else if (pressOnItsWay_) {
          // The press has reached its control (after the rule of the box it left): a release
          // that came meanwhile is delivered to it once it has taken the press.
          pressOnItsWay_ = nullptr;
          pressed_ = static_cast<QWidget*>(receiver);
          if (settleWaiting_) ScheduleSettle();
        }
        break;
      case QEvent::MouseButtonRelease:
        if (deliveringRelease_ && receiver == deliveringRelease_) releaseReached_ = true;
        // A quick click: the release came while the press was still on its way (a box's rule
        // let events run). It waits for the press, or the control would miss its click.
        if (!holding_ && receiver->isWindowType() && receiver == pressOnItsWay_ && event->spontaneous()) {
          releases_.push_back(KeptRelease(receiver, event));
          settling_ = true;
          if (!settleWaiting_) ScheduleSettle();
          return true;
        }
        // The release reaches the control held (unless the busy state keeps it for later).
        if (RepeatingControl(receiver) == repeating_ && !(holding_ && Held(receiver))) repeating_ = nullptr;
        break;
      default:
        break;
    }
    // The window system has told where the pointer is since the step ended: that stands.
    if (!holding_ && pointerMoved_ && receiver->isWindowType() &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave || event->type() == QEvent::MouseMove))
      pointerMoved_ = false;
    if (!holding_ || !IsUserInput(receiver, event) || !Held(receiver)) return false;
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::Enter:
      case QEvent::HoverEnter:
      case QEvent::HoverMove:
        if (const auto* p = dynamic_cast<const QSinglePointEvent*>(event)) {
          pointerMoved_ = true;
          pointerAt_ = p->globalPosition();
          pointerWindow_ = nullptr;
        }
        return true;
      case QEvent::Leave:  // the pointer leaving a held window (IsUserInput takes no other)
        pointerMoved_ = true;
        pointerWindow_ = qobject_cast<QWindow*>(receiver);
        return true;
      case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (buttonsDown_ & button) {
          buttonsDown_ &= ~button;
          releases_.push_back(KeptRelease(receiver, event));
        }
        return true;
      }
      case QEvent::KeyPress:
        // The key that stops a long operation, wherever it is pressed.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) State().cancelFlag = true;
        return true;
      case QEvent::ShortcutOverride:
        // Claimed here, so that no shortcut of the window runs a command.
        event->accept();
        return true;
      case QEvent::Close:
        event->ignore();
        return true;
      default:
        return true;
    }
  }

 private:
  struct IdleCall {
    QPointer<QObject> context;
    std::function<void()> call;
  };

  void ScheduleSettle() {
    settling_ = true;
    if (settleScheduled_) return;
    settleScheduled_ = true;
    QTimer::singleShot(0, this, [this] { Settle(); });
  }

  void Settle() {
    settleScheduled_ = false;
    if (holding_) return;  // a new busy state began first: its end settles
    if (pressOnItsWay_) {
      // The press under way has not reached its control yet: its release waits for it (or,
      // should the press go nowhere, for a moment).
      settleWaiting_ = true;
      if (!fallback_.isActive()) fallback_.start();
      return;
    }
    settleWaiting_ = false;
    fallback_.stop();
    // A click delivered may start a step: the releases left wait for its end.
    if (!RunUntilAStepBegins(releases_, [this](const Release& r) { Deliver(r); }) || settleScheduled_) return;
    settling_ = false;
    held_.clear();
    if (pointerMoved_) PointerRestsWhereItWent();
    pointerMoved_ = false;
    // A call may start a step that does not end at once (a message it waits on): the calls left
    // run after it.
    RunUntilAStepBegins(idle_, [](const IdleCall& c) {
      if (c.context) c.call();
    });
  }

  // The control under a pointer that moved while a step ran lights up and shows its hint once
  // the step has ended: the pointer's moves were dropped meanwhile, and with the pointer at rest
  // the window system says nothing more. It is told now, as the window system tells it, where
  // the pointer was last seen: the control it was on before is left, and the one under it
  // entered; or, when it went out of the windows, it leaves the window it left.
  void PointerRestsWhereItWent() {
    QWindow* window = pointerWindow_;
    QPointer<QWidget> under;
    if (!window) {
      under = QApplication::widgetAt(pointerAt_.toPoint());
      window = under ? under->window()->windowHandle() : nullptr;
    }
    if (!window || QApplication::activePopupWidget()) return;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    if (!under) return;
    const QPointF local = window->mapFromGlobal(pointerAt_);
    QEnterEvent enter(local, local, pointerAt_);
    QCoreApplication::sendEvent(window, &enter);
    if (under) ShowTipOf(under);
  }

  // A tip comes up after the pointer has rested on a control for the style's wake-up delay,
  // counted from its last move; a move the step dropped started no count, so it is started
  // here. A control the pointer has left meanwhile, a press or a new step shows none.
  void ShowTipOf(QWidget* control) {
    const QPoint at = pointerAt_.toPoint();
    QPointer<QWidget> under = control;
    const int delay = under->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, under);
    QTimer::singleShot(delay, under, [this, under, at] {
      if (!under || !under->underMouse() || holding_ || QGuiApplication::mouseButtons() ||
          QApplication::activePopupWidget())
        return;
      QHelpEvent tip(QEvent::ToolTip, under->mapFromGlobal(at), at);
      QCoreApplication::sendEvent(under, &tip);
    });
  }

  // Takes each of `queue` to `run` in turn until one begins a step: those left go back to the
  // queue, after any it gained meanwhile, for that step's end. False when a step began.
  template <typename T, typename Run>
  bool RunUntilAStepBegins(std::vector<T>& queue, Run run) {
    auto items = std::move(queue);
    queue.clear();
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (holding_) {
        queue.insert(queue.end(), std::make_move_iterator(it), std::make_move_iterator(items.end()));
        return false;
      }
      run(*it);
    }
    return !holding_;
  }

  // A release to deliver later, kept as values: an event kept shares its point with the
  // pointing device, whose later events move the point it reports. It goes to the control that
  // took the press, as the release of a press always does, where the pointer was let go,
  // whatever is under the pointer now (it may have gone over another window meanwhile).
  struct Release {
    QPointer<QObject> receiver;  // a window, or a control that got it directly
    QPointF globalPosition;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    quint64 timestamp;
  };
  static Release KeptRelease(QObject* receiver, const QEvent* event) {
    const auto* m = static_cast<const QMouseEvent*>(event);
    return {receiver, m->globalPosition(), m->button(), m->buttons(), m->modifiers(), m->timestamp()};
  }
  // A release the window system sent to a window goes back through the window of its control:
  // the window hands it to the control pressed, as it hands every release, and with it lets go
  // of the press, which it holds for that control until a release comes its way. Given to the
  // control directly, the release would leave the window holding the press: every later move
  // of the pointer would go to the control pressed, not to what is under the pointer (no hover
  // reaches a chart or a frame's close box until the next click). A window that a modal window
  // stands over would drop the release, and a menu open would take it: the control gets it
  // directly then, as it does when its window does not hand it over.
  void Deliver(const Release& r) {
    if (!r.receiver) return;
    QObject* target = r.receiver;
    if (target->isWindowType() && pressed_) {
      QWidget* control = pressed_.data();
      QWindow* window = control->window()->windowHandle();
      if (window && !QApplication::activePopupWidget() && !BlockedByModal(control)) {
        releaseReached_ = false;
        deliveringRelease_ = control;
        Send(window, r);
        deliveringRelease_ = nullptr;
        if (releaseReached_ || !pressed_) return;
        control = pressed_.data();
      }
      target = control;
    }
    Send(target, r);
  }
  void Send(QObject* target, const Release& r) {
    QPointF local = r.globalPosition, scene = r.globalPosition;
    if (auto* w = qobject_cast<QWidget*>(target)) {
      local = w->mapFromGlobal(r.globalPosition);
      scene = w->window()->mapFromGlobal(r.globalPosition);
    } else if (auto* window = qobject_cast<QWindow*>(target)) {
      local = scene = window->mapFromGlobal(r.globalPosition);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, local, scene, r.globalPosition, r.button, r.buttons,
                        r.modifiers);
    release.setTimestamp(r.timestamp);
    qApp->notify(target, &release);
  }
  // Whether a modal window stands over the window of `control` (not the modal window itself,
  // nor a window that stands on it).
  static bool BlockedByModal(const QWidget* control) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    for (const QWidget* w = control->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      if (w == modal) return false;
    return true;
  }

  // Whether a control whose repeat comes round is still held down, once the input that has
  // reached the program meanwhile has been delivered. A step that lets no events run leaves the
  // release of the button in the window system's queue, and the event loop takes a repeat that
  // has come due before that queue: the release goes in first, so that it ends the repeat and no
  // step begins after it. A release that did come stops the control's repeat (its tick, taken
  // now, is let through and finds no repeat running); a button let go takes no tick at all.
  bool StillHeldDown(QObject* receiver) {
    const QPointer<QObject> control = receiver;
    if (!deliveringInput_) {
      deliveringInput_ = true;
      QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
      deliveringInput_ = false;
    }
    if (!control) return false;
    auto* w = static_cast<QWidget*>(control.data());
    if (HeldDown(w) && !ReleaseCanReach(w)) {
      LetGo(w);
      return false;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isDown();
    return true;
  }

  // Whether a control that repeats while it is held down still holds a press: a button is
  // down; a slider has taken a press and not yet its release.
  bool HeldDown(QWidget* control) const {
    if (auto* b = qobject_cast<QAbstractButton*>(control)) return b->isDown() && b->autoRepeat();
    return control == repeating_;
  }

  // Whether the release of the button that holds `control` down can still reach it: not while
  // a modal window stands over its window (the window system's release is dropped there), nor
  // while a menu or another control has taken the mouse, nor once the button is up without the
  // release having reached a text box: a drag of the box's text took it (Qt gives the release
  // that ends a drag to no control).
  static bool ReleaseCanReach(QWidget* control) {
    if (!control->isVisible()) return false;
    if (TextBox(control) && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
    if (BlockedByModal(control)) return false;
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != control->window()) return false;
    QWidget* grabber = QWidget::mouseGrabber();
    return !grabber || grabber == control;
  }

  // Ends the hold of a control as a release away from it would: it steps no more, and its
  // press is let go of without the step a click would make.
  void LetGo(QWidget* control) {
    if (!HeldDown(control)) return;
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
      b->setDown(false);
      return;
    }
    // A text box takes its press at its text area. It is let go of by no button: its text stays
    // selected, as a drag of it that ends elsewhere leaves it, where a release of the button
    // would put the cursor at the pointer.
    QWidget* pressed = control;
    Qt::MouseButton button = Qt::LeftButton;
    if (QAbstractScrollArea* box = TextBox(control)) {
      pressed = box->viewport();
      button = Qt::NoButton;
    }
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, pressed->mapTo(pressed->window(), outside),
                        pressed->mapToGlobal(outside), button, Qt::NoButton, Qt::NoModifier);
    lettingGo_ = true;
    QCoreApplication::sendEvent(pressed, &release);
    lettingGo_ = false;
    repeating_ = nullptr;
  }

  // A timer of a control that acts again and again while it is held down: the repeat of a
  // button (a spin arrow), of a slider's track, or of a text box whose selection runs on while
  // the pointer is held beyond its edge. Other timers (painting, the progress window, the
  // settings store) run as usual.
  static bool IsRepeat(QObject* receiver) {
    if (auto* b = qobject_cast<QAbstractButton*>(receiver)) return b->autoRepeat();
    return qobject_cast<QAbstractSlider*>(receiver) != nullptr || TextBox(receiver) != nullptr;
  }

  // A box of several lines of text: its repeat also begins a drag of its selected text, again
  // and again, while it holds a press.
  static QAbstractScrollArea* TextBox(QObject* o) {
    if (qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o)) return static_cast<QAbstractScrollArea*>(o);
    return nullptr;
  }

  // The control that repeats while the press `receiver` takes holds it: the control itself, or
  // the text box whose text area it is.
  static QWidget* RepeatingControl(QObject* receiver) {
    if (!receiver->isWidgetType()) return nullptr;
    if (IsRepeat(receiver)) return static_cast<QWidget*>(receiver);
    QAbstractScrollArea* box = TextBox(static_cast<QWidget*>(receiver)->parentWidget());
    return box && box->viewport() == receiver ? box : nullptr;
  }

  static bool IsUserInput(const QObject* receiver, const QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::NonClientAreaMouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::NativeGesture:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      // What the pointer shows on its way: the control under it lit up, its hint on the status
      // line (which holds the running operation's text), its tool tip. A control left is let
      // go of its light, but the hint it would clear stays away too.
      case QEvent::HoverEnter:
      case QEvent::HoverMove:
      case QEvent::StatusTip:
      case QEvent::ToolTip:
      case QEvent::WhatsThis:
      case QEvent::Enter:
        return true;
      case QEvent::Leave:
        // The pointer leaving a window: the window would look again for what is under it.
        return receiver->isWindowType();
      case QEvent::Close:
        // The window system's close request (the close box). Qt passes every close through the
        // platform window first, the program's own too (a dialog's OK or Cancel): the window
        // then tells its widget whether the request was the window system's, as a spontaneous
        // event, or the program's.
        return event->spontaneous() && receiver->isWidgetType();
      default:
        return false;
    }
  }

  // Whether the receiver belongs to a window shown when the busy state began: the window's
  // handle, the window or one of its controls, or a command (an action, a shortcut) it owns.
  bool Held(QObject* receiver) const {
    QObject* owner = receiver;
    if (!owner->isWindowType()) {
      while (owner && !owner->isWidgetType()) owner = owner->parent();
      if (!owner) return false;
      owner = static_cast<QWidget*>(owner)->window();
    }
    for (const QPointer<QObject>& w : held_)
      if (w == owner) return true;
    return false;
  }

  QList<QPointer<QObject>> held_;  // the windows shown when the busy state began, and their handles
  Qt::MouseButtons buttonsDown_;
  std::vector<Release> releases_;
  std::vector<IdleCall> idle_;
  bool holding_ = false;
  bool settling_ = false;         // from the busy state's beginning until all it held is delivered
  bool settleScheduled_ = false;
  bool settleWaiting_ = false;    // for the press under way to reach its control
  bool deliveringInput_ = false;  // before a repeat: the input that has come is being delivered
  bool lettingGo_ = false;        // a control held down is let go of
  QPointer<QWidget> repeating_;   // the control that repeats while held that took the last press
  // Where the pointer went while the busy state held the windows: a place on the screen, or out
  // of the window it left.
  bool pointerMoved_ = false;
  QPointF pointerAt_;
  QPointer<QWindow> pointerWindow_;
  QPointer<QObject> pressOnItsWay_;  // the window a press is going through to its control
  QPointer<QWidget> pressed_;        // the control that took the last press
  // A release held back is being handed to its control through the control's window.
  QPointer<QWidget> deliveringRelease_;
  bool releaseReached_ = false;
  QTimer fallback_;
};

QPointer<InputHold> g_hold;

InputHold* Hold() {
  if (!g_hold && qApp) g_hold = new InputHold(qApp);
  return g_hold;
}

}  // namespace

void WatchUserInput() { Hold(); }

void HoldUserInput(bool hold) {
  InputHold* h = Hold();
  if (!h) return;
  if (hold) h->Begin();
  else h->End();
}

bool UserInputHeld() { return g_hold && g_hold->holding(); }

void RunWhenIdle(QObject* context, std::function<void()> call) {
  if (!context || !qApp) return;
  QTimer::singleShot(0, context, [context = QPointer<QObject>(context), call = std::move(call)]() mutable {
    if (!context) return;
    InputHold* h = Hold();
    if (h && (h->holding() || h->settling())) h->Later(context, std::move(call));
    else call();
  });
}

}  // namespace zq
