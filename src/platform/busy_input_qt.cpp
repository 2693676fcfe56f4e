// Holding the user's input back from the windows while the program is busy.
#include "platform/busy_input_qt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

#include "core/analysis_state.h"

namespace zq {
namespace {

class InputHold : public QObject {
 public:
  explicit InputHold(QObject* parent) : QObject(parent) {}

  void Begin() {
    held_.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w->windowType() == Qt::ToolTip) continue;
      held_.append(w);
      if (QWindow* handle = w->windowHandle()) held_.append(handle);
    }
    // A click under way completes: the release of a button held down now is delivered later.
    buttonsDown_ = QGuiApplication::mouseButtons();
    releases_.clear();
    qApp->installEventFilter(this);
    holding_ = true;
  }

  void End() {
    if (!holding_) return;
    qApp->removeEventFilter(this);
    holding_ = false;
    held_.clear();
    // After the handler that ended the busy state has returned, as if the release came now.
    for (auto& [receiver, release] : releases_) {
      QTimer::singleShot(0, qApp, [receiver = receiver, event = std::shared_ptr<QEvent>(std::move(release))] {
        // Sent as the window system sends it, so that it counts as the user's.
        if (receiver && !UserInputHeld()) qApp->notify(receiver, event.get());
      });
    }
    releases_.clear();
  }

  bool holding() const { return holding_; }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!holding_ || !IsUserInput(event) || !Held(receiver)) return false;
    switch (event->type()) {
      case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (buttonsDown_ & button) {
          buttonsDown_ &= ~button;
          releases_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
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
  static bool IsUserInput(const QEvent* event) {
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
        return true;
      case QEvent::Close:
        // The window system's close request; the program closes its windows as it needs.
        return event->spontaneous();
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
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> releases_;
  bool holding_ = false;
};

QPointer<InputHold> g_hold;

}  // namespace

void HoldUserInput(bool hold) {
  if (!qApp) return;
  if (!g_hold) g_hold = new InputHold(qApp);
  if (hold) g_hold->Begin();
  else g_hold->End();
}

bool UserInputHeld() { return g_hold && g_hold->holding(); }

}  // namespace zq
