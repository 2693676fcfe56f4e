// The text boxes of the interpolation window and its dialogs: on focus a box shows its value
// in full and keeps the text; Esc and Ctrl+Z put that text back; keys that cannot be part of
// a number are dropped; on leaving, an edited box's rule decides, a text that is no entry is
// replaced by the text of the focus and decided once more, and when that is no entry either
// the setting is shown as it stands. A box left unedited changes nothing.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>

class QLineEdit;

namespace zq {

struct EntryRule {
  bool numeric = true;
  bool noComma = false;
  // Runs first on focus; false ends the focus handling (the data could not be built). It
  // may empty the box.
  std::function<bool(QLineEdit*)> gate;
  // The value written in full: shown on focus when the box's text is shorter (or always,
  // with showFullAlways).
  std::function<std::string()> full;
  bool showFullAlways = false;
  // Decides an edited text on leaving: false when the text is no entry.
  std::function<bool(const std::string&)> commit;
  // The setting as the box shows it.
  std::function<std::string()> shown;
  // Called on every edit by the user.
  std::function<void()> edited;
};

class EntryBoxes : public QObject {
  Q_OBJECT
 public:
  explicit EntryBoxes(QObject* parent) : QObject(parent) {}
  void Attach(QLineEdit* box, EntryRule rule);
  bool Has(QObject* box) const { return rules_.count(box) > 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    EntryRule rule;
    std::string displayed;  // the text before the focus
  };
  std::map<QObject*, Entry> rules_;
};

}  // namespace zq
