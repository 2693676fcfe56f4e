// Drop-down lists that are only chosen from (see choice_list_qt.h).
#include "platform/choice_list_qt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace zq {
namespace {

constexpr const char* kFilterName = "zqChoiceOnlyList";

class ChoiceOnlyFilter : public QObject {
 public:
  explicit ChoiceOnlyFilter(QComboBox* list) : QObject(list), list_(list) {
    setObjectName(kFilterName);
    list->installEventFilter(this);
    // The open list: a typed character there would move to the entry it begins, and Enter
    // would then choose it.
    list->view()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        return TypesACharacter(*static_cast<QKeyEvent*>(event));
      case QEvent::Wheel:
        if (watched != list_) break;  // the open list scrolls through its entries as usual
        // Not taken: the window under the list gets the wheel, as over any label.
        event->ignore();
        return true;
      default:
        break;
    }
    return false;
  }

 private:
  // Editing and moving keys type nothing and pass (Alt+Down and Alt+Up open and close the
  // list; Enter and Esc go on to the dialog); Space opens the list. A key held with Ctrl, Alt
  // or Meta that an access key or a shortcut claimed never gets here, those are matched first;
  // one that none claimed comes without its character (platform/held_keys_qt.h).
  static bool TypesACharacter(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Space) return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
  }

  QComboBox* list_;
};

}  // namespace

void InstallChoiceOnlyList(QComboBox* list) {
  if (!list || list->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly)) return;
  new ChoiceOnlyFilter(list);
}

}  // namespace zq
