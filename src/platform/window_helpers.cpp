// Window helpers: placement, loaded test, unloading, captions, busy enabling, help topics.
#include "platform/window_helpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QFrame>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include "core/analysis_state.h"
#include "core/window_text.h"
#include "platform/qt_services.h"

namespace zq {
namespace {

QPointer<QWidget>& MainWindowRef() {
  static QPointer<QWidget> main;
  return main;
}

std::function<void()>& MenuRebuilder() {
  static std::function<void()> rebuild;
  return rebuild;
}

// Windows unloaded but not yet destroyed (deletion waits for the event loop, so that a
// window may unload itself from its own handler).
QSet<const QWidget*>& PendingUnloads() {
  static QSet<const QWidget*> pending;
  return pending;
}

// The frame of the window of the multiple-document area that holds `w`. A window of its own (a
// dialog a child window opens) is none of its frame's.
QMdiSubWindow* SubWindowOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
  return nullptr;
}

}  // namespace

void SetHelperMainWindow(QWidget* mainWindow) { MainWindowRef() = mainWindow; }

QWidget* HelperMainWindow() {
  if (MainWindowRef()) return MainWindowRef();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

void SetHelpContext(QWidget* w, int contextId) {
  if (w) w->setProperty("helpContextId", contextId);
}

int HelpContext(const QWidget* w) { return w ? w->property("helpContextId").toInt() : 0; }

int HelpContextAt(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (const int id = HelpContext(w); id > 0) return id;
  return 0;
}

void SendHelpKey(QWidget* w) {
  if (!w) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

int TwipsToPixels(const QWidget* w, int twips) {
  const int dpi = w ? w->logicalDpiY() : 96;
  return (twips * dpi + 720) / 1440;
}

namespace {

// The margins of a window's frame. A window that has not been shown yet has no frame: the
// window system gives it one as it shows it, as it framed the main window.
QMargins FrameMargins(const QWidget* window, bool& known) {
  const auto marginsOf = [](const QWidget* w) {
    const QRect frame = w->frameGeometry(), client = w->geometry();
    const int left = client.x() - frame.x(), top = client.y() - frame.y();
    return QMargins(left, top, frame.width() - client.width() - left, frame.height() - client.height() - top);
  };
  // (A window that has none yet reports a frame of its own size, or a pixel less.)
  const QSize frame = window->frameGeometry().size();
  known = frame.width() > window->width() || frame.height() > window->height();
  const QWidget* main = HelperMainWindow();
  if (known || !main || main == window || !main->isVisible() ||
      window->windowFlags().testFlag(Qt::FramelessWindowHint) || window->windowType() == Qt::SplashScreen)
    return known ? marginsOf(window) : QMargins();
  return marginsOf(main);
}

void PlaceWindow(QWidget* window) {
  bool frameKnown = false;
  const QMargins margins = FrameMargins(window, frameKnown);
  const QSize size = window->size().grownBy(margins);
  QWidget* main = HelperMainWindow();
  int left, top;
  if (window->objectName().compare("frmProgress", Qt::CaseInsensitive) == 0 && main && main != window) {
    const QRect m = main->frameGeometry();
    left = m.left() + m.width() / 2 - size.width() / 2;
    top = m.top() + (m.height() - TwipsToPixels(main, 1600)) / 2 - size.height() / 2;
  } else {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    left = s.left() + s.width() / 2 - size.width() / 2;
    top = s.top() + s.height() / 2 - size.height() / 2;
    if (top < s.top()) top = s.top();
  }
  if (top < 0) top = 0;
  // The place of the frame. A window the window system has made, but not framed yet, is placed
  // by its client area, which its frame will surround.
  if (!frameKnown && window->testAttribute(Qt::WA_WState_Created))
    window->move(left + margins.left(), top + margins.top());
  else
    window->move(left, top);
}

// A window placed before it is shown is placed again as it is shown: only then has it the size
// its layout gives it (a dialog laid out by its layout is sized as it is shown). A window moved
// meanwhile stays where it was moved.
class PlaceAgainWhenShown : public QObject {
 public:
  static constexpr const char* kName = "zqPlaceAgainWhenShown";
  PlaceAgainWhenShown(QWidget* window, QPoint placed) : QObject(window), placed_(placed) {
    setObjectName(kName);
    window->installEventFilter(this);
  }
  void placedAt(QPoint placed) { placed_ = placed; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto* window = static_cast<QWidget*>(watched);
      window->removeEventFilter(this);
      if (window->pos() == placed_) PlaceWindow(window);
      setObjectName(QString());  // done: a later placement before this goes starts afresh
      deleteLater();
    }
    return false;
  }

 private:
  QPoint placed_;
};

}  // namespace

void CenterForm(QWidget* form) {
  if (!form) return;
  if (QMdiSubWindow* sub = SubWindowOf(form)) {
    if (QMdiArea* area = sub->mdiArea()) {
      const QSize client = area->viewport()->size();
      const int left = client.width() / 2 - sub->width() / 2;
      int top = client.height() / 2 - sub->height() / 2;
      if (top < 0) top = 0;
      sub->move(left, top);
      return;
    }
  }
  QWidget* window = form->window();
  PlaceWindow(window);
  if (window->isVisible()) return;
  if (QObject* again = window->findChild<QObject*>(PlaceAgainWhenShown::kName, Qt::FindDirectChildrenOnly))
    static_cast<PlaceAgainWhenShown*>(again)->placedAt(window->pos());
  else
    new PlaceAgainWhenShown(window, window->pos());
}

bool IsFormLoaded(const QWidget* form) {
  if (!form || PendingUnloads().contains(form)) return false;
  // Identity among the application's widgets: the pointer is compared, never followed.
  const auto all = QApplication::allWidgets();
  for (auto it = all.crbegin(); it != all.crend(); ++it)
    if (*it == form) return true;
  return false;
}

void UnloadFormAndRefreshMenu(QWidget*& form) {
  State().cancelFlag = false;
  if (form && IsFormLoaded(form)) {
    QWidget* target = SubWindowOf(form);
    if (!target) target = form;
    for (QWidget* w : {target, form}) {
      PendingUnloads().insert(w);
      QObject::connect(w, &QObject::destroyed, [w] { PendingUnloads().remove(w); });
    }
    target->hide();
    target->deleteLater();
  }
  form = nullptr;
  if (MenuRebuilder()) MenuRebuilder()();
}

void SetWindowsMenuRebuilder(std::function<void()> rebuild) { MenuRebuilder() = std::move(rebuild); }

bool LacksAppWindowStyle(const QWidget* form) {
  if (!form || !form->isWindow() || SubWindowOf(const_cast<QWidget*>(form))) return true;
  const Qt::WindowType type = form->windowType();
  if (type == Qt::Tool || type == Qt::SubWindow || type == Qt::Popup || type == Qt::ToolTip)
    return true;
  return form->parentWidget() != nullptr;  // owned by another window: no taskbar entry
}

void SetAnalysisWindowCaption(QWidget* form, std::string_view title, std::string_view letter) {
  if (!form) return;
  form->setWindowTitle(ToQt(AnalysisWindowCaption(title, letter)));
}

void LayOutMessageDialog(QWidget* dialog, QWidget* icon, QWidget* message, QWidget* left,
                         std::initializer_list<QWidget*> buttons) {
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(8);
  top->addWidget(message, 1);
  auto* bottom = new QHBoxLayout;
  if (left) bottom->addWidget(left);
  bottom->addStretch();
  for (QWidget* b : buttons) bottom->addWidget(b);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* WindowFrameOf(QWidget* control) {
  if (QMdiSubWindow* sub = SubWindowOf(control)) return sub;
  return control ? control->window() : nullptr;
}

void KeyboardBackForCorrection(QWidget* control) {
  if (!control || !control->isVisible() || !control->isEnabled()) return;
  QWidget* frame = WindowFrameOf(control);
  frame->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  else frame->activateWindow();
  control->setFocus(Qt::OtherFocusReason);
}

bool PointerOnOwnBackground(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w) return false;
  QPointF pos;
  switch (event->type()) {
    case QEvent::MouseMove: pos = static_cast<QMouseEvent*>(event)->position(); break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove: pos = static_cast<QHoverEvent*>(event)->position(); break;
    case QEvent::Enter:
      if (auto* enter = dynamic_cast<QEnterEvent*>(event)) pos = enter->position();
      else return true;
      break;
    default: return false;
  }
  return w->childAt(pos.toPoint()) == nullptr;
}

CaptionedPanel MakeCaptionedPanel(const QString& caption, const QString& panelName, const QString& captionName,
                                  QWidget* parent) {
  CaptionedPanel p;
  p.panel = new QFrame(parent);
  p.panel->setObjectName(panelName);
  p.panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  p.layout = new QVBoxLayout(p.panel);
  p.caption = new QLabel(caption, p.panel);
  p.caption->setObjectName(captionName);
  // Only the underline is the label's own: family, size and weight follow the window's font.
  QFont underlined;
  underlined.setUnderline(true);
  p.caption->setFont(underlined);
  p.caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  p.layout->addWidget(p.caption, 0, Qt::AlignLeft);
  return p;
}

}  // namespace zq
