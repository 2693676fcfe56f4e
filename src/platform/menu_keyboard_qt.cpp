// Where the keyboard goes while the menus hold it for a control (see menu_keyboard_qt.h).
#include "platform/menu_keyboard_qt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace zq {
namespace {

// Follows keyboard focus across the whole application through an event filter on qApp and its
// focusChanged signal, and ends once focus is back in the control or the callback accepts the new
// place. An application filter sees a FocusIn before the widget does, which is what lets the
// callback run first. The newest watch sits in a QPointer, through which
// ControlMenusHoldKeyboardFor finds its control.
class MenuKeyboardWatch : public QObject {
 public:
  MenuKeyboardWatch(QWidget* control, std::function<bool(QWidget*)> away)
      : QObject(control), control_(control), away_(std::move(away)) {
    qApp->installEventFilter(this);
    // Focus that leaves for no widget at all brings no FocusIn, so this signal has to report it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (!now) Away(nullptr);
    });
  }

  QWidget* control() const { return ended_ ? nullptr : control_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (ended_ || event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
    auto* now = static_cast<QWidget*>(watched);
    if (MenuTookFocus(nullptr, now)) return false;
    if (now == control_ || control_->isAncestorOf(now)) End();
    else Away(now);
    return false;
  }

 private:
  void Away(QWidget* now) {
    // The callback may move focus itself and so re-enter here; the flag stops a second call.
    if (ended_) return;
    // (Ended first: what `away` does with the keyboard is no more of this watch's business.)
    ended_ = true;
    if (away_(now)) End();
    else ended_ = false;
  }
  void End() {
    // Deletion is deferred because this can run inside the watch's own event filter; until then
    // the flag makes control() return null.
    ended_ = true;
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    deleteLater();
  }

  QWidget* control_;
  std::function<bool(QWidget*)> away_;
  bool ended_ = false;
};

QPointer<MenuKeyboardWatch>& LatestWatch() {
  static QPointer<MenuKeyboardWatch> latest;
  return latest;
}

}  // namespace

bool MenuTookFocus(const QFocusEvent* e, const QWidget* now) {
  if (e && (e->reason() == Qt::MenuBarFocusReason || e->reason() == Qt::PopupFocusReason)) return true;
  return now && (qobject_cast<const QMenuBar*>(now) || qobject_cast<const QMenu*>(now));
}

QObject* WatchKeyboardInMenus(QWidget* control, std::function<bool(QWidget* now)> away) {
  auto* watch = new MenuKeyboardWatch(control, std::move(away));
  LatestWatch() = watch;
  return watch;
}

QWidget* ControlMenusHoldKeyboardFor() {
  const QWidget* focus = QApplication::focusWidget();
  if (focus && !MenuTookFocus(nullptr, focus)) return nullptr;
  return LatestWatch() ? LatestWatch()->control() : nullptr;
}

}  // namespace zq
