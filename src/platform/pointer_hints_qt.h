// Status-line hints that follow the pointer. Every move of the pointer shows the hint of what
// it is over: a control's hint anywhere over the control; an area's (a window's, a panel's,
// a frame's) wherever it is on the area's own background, outside every control in it, also
// when it comes back there from a control inside. A window's hints are one table of its
// controls and areas; nothing is shown while the busy state is on.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

class QWidget;

namespace zq {

class PointerHints : public QObject {
 public:
  using Text = std::function<std::string()>;
  // Runs after an area's hint is shown (an area may set the pointer's shape back, say).
  using Shown = std::function<void(QWidget* area)>;

  // Lives as long as `window`.
  explicit PointerHints(QWidget* window);
  // The hints of `window`, made at the first call.
  static PointerHints& Of(QWidget* window);

  // The hint of a control, shown while the pointer moves over any part of it.
  PointerHints& Control(QWidget* w, std::string hint);
  PointerHints& Control(QWidget* w, Text hint);
  // The hint of an area, shown while the pointer moves on its own background ("" clears the
  // status line there).
  PointerHints& Area(QWidget* w, std::string hint, Shown shown = {});
  PointerHints& Area(QWidget* w, Text hint, Shown shown = {});
  // An area when `w` is a window, a tab control, a group frame or a panel holding controls;
  // otherwise a control.
  PointerHints& Add(QWidget* w, std::string hint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    Text hint;
    bool area = false;
    Shown shown;
  };
  void Watch(QWidget* w, Entry e);
  static void Show(const std::string& text);
  // Whether the pointer of a move over `control` is over a part of it with a hint of its own.
  bool OverHintedPart(QWidget* control, QEvent* event) const;
  QHash<QObject*, Entry> entries_;
};

}  // namespace zq
