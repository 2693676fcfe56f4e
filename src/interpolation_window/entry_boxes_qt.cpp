// The entry protocol of the interpolation window's text boxes.
#include "interpolation_window/entry_boxes_qt.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/analysis_state.h"
#include "core/window_text.h"
#include "platform/qt_services.h"
#include "platform/worksheet_helpers.h"

namespace zq {

// Watches text boxes through one event filter and applies to each the rule it was attached with.
// Gaining focus stores two texts: the one displayed, kept per box, and the one editing starts
// from, kept in the shared application state. Losing focus compares the box with the starting text
// and then either restores the display or lets the rule commit. The shared text serves all boxes
// because only one has the focus at a time.
void EntryBoxes::Attach(QLineEdit* box, EntryRule rule) {
  // The callback is copied here before the next line moves the rule away. Qt sends textEdited for
  // user input only, so the setText calls below do not trigger it.
  if (rule.edited) connect(box, &QLineEdit::textEdited, this, [f = rule.edited] { f(); });
  rules_[box] = Entry{std::move(rule), {}};
  box->installEventFilter(this);
}

bool EntryBoxes::eventFilter(QObject* watched, QEvent* event) {
  auto it = rules_.find(watched);
  if (it == rules_.end()) return QObject::eventFilter(watched, event);
  auto* box = static_cast<QLineEdit*>(watched);
  Entry& e = it->second;
  const EntryRule& r = e.rule;
  switch (event->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus coming back from a message box or a menu starts no new entry.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      SetClipboardToolsEnabled(true);
      e.displayed = FromQt(box->text());
      if (r.gate) {
        if (!r.gate(box)) {
          // The gate may have emptied the box, so the text is read again; leaving without an edit
          // then keeps what the gate left.
          e.displayed = FromQt(box->text());
          State().textBeforeEdit = e.displayed;
          break;
        }
        // Asked for after the gate, which may have changed the setting.
        if (r.shown) e.displayed = r.shown();
      }
      std::string text = FromQt(box->text());
      if (r.full) {
        const std::string full = r.full();
        // A box reading "2.35" for 2.34567 is expanded, while a text at least as long as the full
        // value stays.
        if (r.showFullAlways || text.size() < full.size()) text = full;
      }
      box->setText(ToQt(text));
      State().textBeforeEdit = text;
      // Selecting waits for the event loop, because Qt's handling of the mouse click that gave the
      // focus would drop the selection again.
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      SetClipboardToolsEnabled(false);
      const std::string text = FromQt(box->text());
      // No commit runs here, so merely visiting a box cannot round or rewrite its setting.
      if (text == State().textBeforeEdit) {
        box->setText(ToQt(e.displayed));
        break;
      }
      // The second commit is tried only if the first refuses, and the setting is shown only if
      // both do.
      if (!r.commit(text) && !r.commit(State().textBeforeEdit) && r.shown) box->setText(ToQt(r.shown()));
      break;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier)) {
        box->setText(ToQt(State().textBeforeEdit));
        box->selectAll();
        // The key is consumed, so Esc does not go on to close a dialog and Ctrl+Z does not start
        // the box's own undo.
        return true;
      }
      if (!r.numeric || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) break;
      const QString t = key->text();
      // Only single printable characters are filtered; Backspace and Enter carry codes below 32
      // and pass.
      if (t.size() == 1 && t[0].unicode() >= 32) {
        const int code = t[0].unicode();
        if ((r.noComma ? FilterNumericKeyNoComma(code) : FilterNumericKey(code)) == 0) return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zq
