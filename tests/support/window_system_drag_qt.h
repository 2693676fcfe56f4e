// A drag of a control's text as the window system runs it. Qt's offscreen platform ends a drag
// as soon as it begins; under X11 the drag holds the pointer and the keyboard, taking every
// click, move and key of the program, until the mouse button is let go (or Esc is pressed), and
// that release ends the drag without reaching any control. A drag that begins while no button is
// held waits for a release that has already come: the program is deaf from then on. This stands
// in for that: a drag the program begins while the left button is up takes the input that
// follows, as under X11, until a release or Esc, and is counted. (The window system's drag
// begun with the button held ends with its release, which, offscreen as under X11, reaches no
// control: Qt takes it from the control that began the drag.)
#pragma once

#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

namespace zq::test {

class WindowSystemDrag : public QObject {
 public:
  WindowSystemDrag() { qApp->installEventFilter(this); }
  ~WindowSystemDrag() override { qApp->removeEventFilter(this); }
  WindowSystemDrag(const WindowSystemDrag&) = delete;
  WindowSystemDrag& operator=(const WindowSystemDrag&) = delete;

  // Drags begun while no button was held, since the start.
  int begunWithoutButton() const { return begunWithoutButton_; }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // A drag has run when its object goes (the platform has let go of it): offscreen that is
    // before any further input comes in, so the input that follows is what the window system's
    // drag would take.
    if (event->type() == QEvent::DeferredDelete && qobject_cast<QDrag*>(receiver) &&
        !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
      ++begunWithoutButton_;
      waiting_ = true;
      return false;
    }
    if (!waiting_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonRelease:
        waiting_ = false;
        return true;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) waiting_ = false;
        return true;
      case QEvent::ShortcutOverride:
        event->accept();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyRelease:
        return true;
      default:
        return false;
    }
  }

 private:
  int begunWithoutButton_ = 0;
  bool waiting_ = false;
};

}  // namespace zq::test
