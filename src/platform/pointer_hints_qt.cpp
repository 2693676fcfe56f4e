// Status-line hints that follow the pointer (see pointer_hints_qt.h).
#include "platform/pointer_hints_qt.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QWidget>

#include "core/services.h"
#include "core/status.h"
#include "platform/window_helpers.h"

namespace zq {

PointerHints::PointerHints(QWidget* window) : QObject(window) { setObjectName("zqPointerHints"); }

PointerHints& PointerHints::Of(QWidget* window) {
  if (auto* h = window->findChild<PointerHints*>("zqPointerHints", Qt::FindDirectChildrenOnly)) return *h;
  return *new PointerHints(window);
}

PointerHints& PointerHints::Add(QWidget* w, std::string hint) {
  const auto* frame = qobject_cast<QFrame*>(w);
  const bool holdsControls = frame && !qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractScrollArea*>(w) &&
                             !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
  if (w->isWindow() || qobject_cast<QTabWidget*>(w) || qobject_cast<QGroupBox*>(w) || holdsControls)
    return Area(w, std::move(hint));
  return Control(w, std::move(hint));
}

PointerHints& PointerHints::Control(QWidget* w, std::string hint) {
  return Control(w, [hint = std::move(hint)] { return hint; });
}

PointerHints& PointerHints::Control(QWidget* w, Text hint) {
  Watch(w, {std::move(hint), false, {}});
  return *this;
}

PointerHints& PointerHints::Area(QWidget* w, std::string hint, Shown shown) {
  return Area(w, [hint = std::move(hint)] { return hint; }, std::move(shown));
}

PointerHints& PointerHints::Area(QWidget* w, Text hint, Shown shown) {
  // The pointer coming back onto an area from a control inside it enters nothing: the area
  // learns of it by the hover moves, which reach every hovered area under the pointer.
  w->setAttribute(Qt::WA_Hover);
  Watch(w, {std::move(hint), true, std::move(shown)});
  return *this;
}

void PointerHints::Watch(QWidget* w, Entry e) {
  if (!w) return;
  if (!entries_.contains(w)) {
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this](QObject* gone) { entries_.remove(gone); });
  }
  entries_.insert(w, std::move(e));
}

void PointerHints::Show(const std::string& text) {
  // A hint already on the line is not shown again at each move.
  if (Services::Status().StatusText() != text) SetStatusText(text);
}

bool PointerHints::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Enter && type != QEvent::HoverEnter && type != QEvent::HoverMove && type != QEvent::MouseMove)
    return false;
  const auto it = entries_.constFind(watched);
  if (it == entries_.constEnd() || IsBusy()) return false;
  const Entry& e = *it;
  if (e.area) {
    if (!PointerOnOwnBackground(watched, event)) return false;
    Show(e.hint());
    if (e.shown) e.shown(static_cast<QWidget*>(watched));
  } else if (!OverHintedPart(static_cast<QWidget*>(watched), event)) {
    // A control speaks at every move over it (the window system may bring the first move
    // into a window with no enter), but not over a part of it that has a hint of its own.
    Show(e.hint());
  }
  return false;
}

bool PointerHints::OverHintedPart(QWidget* control, QEvent* event) const {
  QPointF pos;
  switch (event->type()) {
    case QEvent::MouseMove: pos = static_cast<QMouseEvent*>(event)->position(); break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove: pos = static_cast<QHoverEvent*>(event)->position(); break;
    default: return false;
  }
  for (QWidget* w = control->childAt(pos.toPoint()); w && w != control; w = w->parentWidget())
    if (entries_.contains(w)) return true;
  return false;
}

}  // namespace zq
