// Text-box entry: focus keeps the text, Ctrl+Z restores it, the window's check runs on
// leaving an edited box (see text_entry_qt.h).
#include "platform/text_entry_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcutEvent>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "core/analysis_state.h"
#include "core/window_text.h"
#include "platform/Worksheet.h"
#include "platform/access_keys_qt.h"
#include "platform/held_keys_qt.h"
#include "platform/menu_keyboard_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"

namespace zq {
namespace {

constexpr const char* kFilterName = "zqTextEntry";

// Follows the presses of the mouse (see PressWatch below).
void WatchPresses();
QWidget* WidgetPressed();

class TextEntryFilter : public QObject {
 public:
  TextEntryFilter(QWidget* box, QLineEdit* line, QPlainTextEdit* plain, TextEntryRules rules)
      : QObject(box), box_(box), line_(line), plain_(plain), rules_(std::move(rules)) {
    setObjectName(kFilterName);
    box->installEventFilter(this);
    // A multi-line box gets the mouse in its viewport.
    if (plain_) plain_->viewport()->installEventFilter(this);
  }

  // The box is left (focusLeaves) or Enter was pressed in it.
  EntryJudgement Leave(bool focusLeaves) {
    if (leaving_ || !focused_) return EntryJudgement::Accepted;
    // A step under way (its redraw brought another window forward) stores what it writes into
    // the box: the text it is replacing is not an entry to judge.
    if (stepping_ && focusLeaves) return EntryJudgement::Accepted;
    const QString text = Text();
    if (text == stored_) {
      // Unedited: nothing is stored; a box that showed the full value goes back to its display.
      if (focusLeaves && !shownAtFocus_.isNull()) SetText(shownAtFocus_);
      return EntryJudgement::Accepted;
    }
    leaving_ = true;
    const std::uint64_t messagesBefore = MessagesShown();
    const EntryVerdict verdict = rules_.check ? rules_.check(text) : EntryVerdict::Accept();
    // Told why, by the verdict's message or by the check itself (the grid's limit, a file that
    // cannot be read): the refusal is one the user was told of.
    const bool told = !verdict.accepted && (!verdict.message.empty() || MessagesShown() != messagesBefore);
    if (verdict.accepted) {
      // The stored value is now what the box holds: Ctrl+Z and a later leave start from it.
      kept_ = stored_ = Text();
      shownAtFocus_ = QString();
      State().textBeforeEdit = kept_.toStdString();
    } else {
      if (!verdict.message.empty()) MsgBox(verdict.message, verdict.title, MsgButtons::OK, verdict.icon);
      // Back to the unedited state, which stores nothing, showing the stored value.
      SetText(kept_);
      if (rules_.shownText) SetText(rules_.shownText());
      else if (!shownAtFocus_.isNull()) SetText(shownAtFocus_);
      kept_ = stored_ = Text();
      shownAtFocus_ = QString();
      // A refusal the user was told about sends the keyboard back for another try, with the
      // text selected as a press into the box leaves it. Not from inside the focus change that
      // is under way: once it has ended.
      if (focusLeaves && told) QTimer::singleShot(0, box_, [box = box_] { KeyboardBackForCorrection(box); });
      else if (told) SelectAll();
    }
    leaving_ = false;
    if (verdict.accepted) return EntryJudgement::Accepted;
    return told ? EntryJudgement::RefusedWithMessage : EntryJudgement::RefusedSilently;
  }

  // Whether an entry is under way: the box has the keyboard, or the menus hold it for the box.
  bool EntryUnderWay() const { return focused_ && (box_->hasFocus() || menusHold_ || buttonHolds_); }

  // The box's value as it is shown: an unedited box that shows its full value while it has
  // the keyboard stands for the display that text replaced.
  QString ShownText() const {
    return focused_ && Text() == stored_ && !shownAtFocus_.isNull() ? shownAtFocus_ : Text();
  }

  // The program stored a new value and wrote it into the box while the box has the keyboard;
  // `before`, when given, is what Esc puts back from now on.
  void Stepped(const QString* before) {
    if (!focused_ || leaving_) return;
    stored_ = Text();
    shownAtFocus_ = QString();
    if (before) {
      kept_ = *before;
      State().textBeforeEdit = kept_.toStdString();
    }
  }

  void Stepping(bool on) { stepping_ = on; }

  // The entry under way given up: the box shows what is stored, and the entry is over.
  void Drop() {
    if (!focused_ || leaving_) return;
    SetText(stored_);
    if (!box_->hasFocus()) {
      buttonHolds_ = false;
      focused_ = false;
      SetClipboardToolsEnabled(false);
    }
  }

  // The keyboard went on from the button that held the entry to another control: the box is
  // left now, as it would have been by that move.
  void LeaveHeldEntry() {
    if (!buttonHolds_) return;
    buttonHolds_ = false;
    FocusLeft();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && (watched == box_ || (plain_ && watched == plain_->viewport()))) {
      PressReceived();
      return false;
    }
    if (watched != box_) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        buttonHolds_ = false;
        // Back from the menus (a press into the box included): the entry goes on.
        if (menusHold_) {
          BackFromMenus();
          break;
        }
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) PressGaveFocus();
        // Coming back from another window or a menu is not a new entry (the box kept its
        // focus then); the first box of a window that opens gets its focus by the window's
        // activation, and that is one.
        if (focused_) break;
        FocusGained();
        break;
      case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || leaving_) break;
        if (focused_ && MenuTookFocus(static_cast<QFocusEvent*>(event), QApplication::focusWidget())) {
          HoldForMenus();
          break;
        }
        // A button that leaves without judging (Cancel) holds the entry, unjudged, until it is
        // pressed or the keyboard goes on from it.
        if (focused_ && HoldEntryFor(QApplication::focusWidget(), box_)) {
          buttonHolds_ = true;
          break;
        }
        FocusLeft();
        break;
      }
      case QEvent::ShortcutOverride:
        // Esc belongs to the box: no shortcut of the window may take it first.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          event->accept();
          return true;
        }
        break;
      case QEvent::KeyPress:
        return KeyPressed(static_cast<QKeyEvent*>(event));
      default:
        break;
    }
    return false;
  }

 private:
  QString Text() const { return line_ ? line_->text() : plain_->toPlainText(); }
  void SetText(const QString& t) {
    if (line_) line_->setText(t);
    else plain_->setPlainText(t);
  }
  void SelectAll() {
    if (line_) line_->selectAll();
    else plain_->selectAll();
  }

  void FocusLeft() {
    SetClipboardToolsEnabled(false);
    Leave(true);
    focused_ = false;
    // The check gave the box the keyboard back (it brought its window forward): that is a
    // new entry, which Esc and the next leave work on.
    if (box_->hasFocus()) FocusGained();
  }

  // The menus taking the keyboard (Alt alone, F10, a menu's letter) are no leaving of the box:
  // nothing is judged, and the entry goes on when they give the keyboard back. Qt's box drops
  // its selection as it loses the keyboard: it is kept here. The box is left when the keyboard
  // goes on from the menus to another control of its window; gone to another window or out of
  // the program, it stays with the entry, as when the box itself loses it that way.
  void HoldForMenus() {
    heldSelection_ = Selection();
    menusHold_ = true;
    WatchKeyboardInMenus(box_, [self = QPointer<TextEntryFilter>(this)](QWidget* now) {
      if (!self) return true;
      if (!now || now->window() != self->box_->window()) return false;
      self->menusHold_ = false;
      self->FocusLeft();
      return true;
    });
  }
  void BackFromMenus() {
    menusHold_ = false;
    SetSelection(heldSelection_);
  }

  // Where the selection begins (its anchor) and where the cursor is.
  std::pair<int, int> Selection() const {
    if (line_) return LineSelection(*line_);
    return {plain_->textCursor().anchor(), plain_->textCursor().position()};
  }
  void SetSelection(std::pair<int, int> s) {
    if (line_) return SetLineSelection(*line_, s);
    // (A command that took the entry meanwhile may have rewritten the text.)
    const int end = static_cast<int>(Text().size());
    QTextCursor c = plain_->textCursor();
    c.setPosition(std::clamp(s.first, 0, end));
    c.setPosition(std::clamp(s.second, 0, end), QTextCursor::KeepAnchor);
    plain_->setTextCursor(c);
  }

  void FocusGained() {
    SetClipboardToolsEnabled(true);
    shownAtFocus_ = QString();
    if (rules_.fullText) {
      const QString full = rules_.fullText();
      if (full.size() > Text().size()) {
        shownAtFocus_ = Text();
        SetText(full);
      }
    }
    kept_ = stored_ = Text();
    State().textBeforeEdit = kept_.toStdString();
    focused_ = true;
    SelectAll();
  }

  // A press gives the box the keyboard before the press itself reaches the box and places the
  // cursor there: the whole text is selected once more after that press. The work that the
  // focus may start first (the data built, with a question, a progress window, the window
  // brought back) lets events run and can leave the main window inactive until the window
  // manager activates it again: the text is selected after the press all the same, whenever
  // the press arrives and whichever window is active meanwhile.
  void PressGaveFocus() {
    pressGaveFocus_ = true;
    // The press follows the focus at once; a focus given by the mouse's reason without a press
    // (a window's own choice) leaves no press to wait for.
    QTimer::singleShot(0, this, [this] { pressGaveFocus_ = false; });
  }
  void PressReceived() {
    if (!pressGaveFocus_) return;
    pressGaveFocus_ = false;
    QTimer::singleShot(0, this, [this] {
      if (box_->window()->focusWidget() == box_) SelectAll();
    });
  }

  bool KeyPressed(QKeyEvent* k) {
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    if (k->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
      SetText(kept_);
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      // Edited or not, Esc ends here: passed on, it would close a dialog as Cancel and lose
      // what was done in the dialog's other controls.
      if (focused_) SetText(kept_);
      return true;
    }
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && line_) {
      Leave(false);
      return false;  // a dialog's default button still gets Enter
    }
    return NumberBoxDropsKey(*k, rules_.keys);
  }

  QWidget* box_;
  QLineEdit* line_;
  QPlainTextEdit* plain_;
  TextEntryRules rules_;
  QString kept_;          // the text at focus, or as last judged: what Esc and Ctrl+Z put back
  QString stored_;        // the text whose value is stored: kept_, or the text a step wrote
  QString shownAtFocus_;  // the display the full text replaced (null: none was replaced)
  bool focused_ = false;
  bool leaving_ = false;
  bool stepping_ = false;
  bool pressGaveFocus_ = false;  // the keyboard came with a press that has not reached the box yet
  bool menusHold_ = false;       // the menus hold the keyboard for the box
  bool buttonHolds_ = false;     // a button that leaves without judging holds the entry
  std::pair<int, int> heldSelection_;  // the selection as the menus took the keyboard
};

TextEntryFilter* FilterOf(QWidget* box) {
  if (!box) return nullptr;
  return static_cast<TextEntryFilter*>(box->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly));
}

}  // namespace

std::pair<int, int> LineSelection(const QLineEdit& box) {
  const int cursor = box.cursorPosition();
  if (!box.hasSelectedText()) return {cursor, cursor};
  return {box.selectionStart() == cursor ? box.selectionEnd() : box.selectionStart(), cursor};
}

void SetLineSelection(QLineEdit& box, std::pair<int, int> s) {
  // (A command that took the entry meanwhile may have rewritten the text.)
  const int end = static_cast<int>(box.text().size());
  s = {std::clamp(s.first, 0, end), std::clamp(s.second, 0, end)};
  if (s.first == s.second) box.setCursorPosition(s.second);
  else box.setSelection(s.first, s.second - s.first);
}

bool NumberBoxDropsKey(const QKeyEvent& key, EntryKeys keys) {
  if (keys == EntryKeys::Any || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return false;
  switch (key.key()) {
    case Qt::Key_Delete: case Qt::Key_Backspace: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
    case Qt::Key_Down: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Tab: case Qt::Key_Backtab:
      return false;
    default:
      break;
  }
  const QString t = key.text();
  if (t.size() != 1 || !t[0].isPrint()) return false;
  const int code = t[0].unicode();
  return (keys == EntryKeys::Real ? FilterNumericKey(code) : FilterNumericKeyNoComma(code)) == 0;
}

KeyFilter TypedKeyFilter(EntryKeys keys) {
  switch (keys) {
    case EntryKeys::Real: return FilterNumericKey;
    case EntryKeys::Whole: return [](int keyCode) { return FilterNumericKeyNoComma(keyCode); };
    default: return nullptr;
  }
}

void InstallTextEntry(QLineEdit* box, TextEntryRules rules) {
  WatchPresses();
  WatchAccessKeyPresses();
  WatchHeldKeys();
  delete FilterOf(box);
  new TextEntryFilter(box, box, nullptr, std::move(rules));
}

void InstallTextEntry(QPlainTextEdit* box, TextEntryRules rules) {
  WatchPresses();
  WatchAccessKeyPresses();
  WatchHeldKeys();
  delete FilterOf(box);
  new TextEntryFilter(box, nullptr, box, std::move(rules));
}

void TextEntryStepping(QWidget* box, bool stepping) {
  if (TextEntryFilter* f = FilterOf(box)) f->Stepping(stepping);
}

void TextEntryStepped(QWidget* box) {
  if (TextEntryFilter* f = FilterOf(box)) f->Stepped(nullptr);
}

void TextEntryStepped(QWidget* box, const QString& textBefore) {
  if (TextEntryFilter* f = FilterOf(box)) f->Stepped(&textBefore);
}

QString TextEntryShownText(QLineEdit* box) {
  if (TextEntryFilter* f = FilterOf(box)) return f->ShownText();
  return box->text();
}

namespace {
// The sheet whose cell `w` is the editor of; null for any other control.
Worksheet* SheetEditedBy(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
    if (auto* sheet = qobject_cast<Worksheet*>(p)) return sheet->IsCellEditor(w) ? sheet : nullptr;
  return nullptr;
}
}  // namespace

EntryJudgement JudgeTextEntry(QWidget* box) {
  if (Worksheet* sheet = SheetEditedBy(box)) {
    const std::uint64_t refusalsBefore = sheet->RefusalsTold();
    sheet->CommitCellEditor();
    return sheet->RefusalsTold() == refusalsBefore ? EntryJudgement::Accepted : EntryJudgement::RefusedWithMessage;
  }
  TextEntryFilter* f = FilterOf(box);
  if (!f || !f->EntryUnderWay()) return EntryJudgement::Accepted;
  return f->Leave(false);
}

bool CommitTextEntry(QWidget* box) { return JudgeTextEntry(box) == EntryJudgement::Accepted; }

namespace {
// An entry left unjudged for a moment: the keyboard went from its box or cell to a button that
// leaves without judging (Cancel), or to the frame of its own window (a press on its title bar
// or its close box). Pressed, such a button gives the entry up, and so does a close box that
// cancels; the keyboard going on from the holder to another control leaves the box or cell
// then, as that move would have (its rule runs, and a refusal brings the keyboard back); back
// to the box or cell, the entry goes on.
struct EntryHold {
  QPointer<QWidget> holder, held;
};
EntryHold& Held() {
  static EntryHold hold;
  return hold;
}

// The control that has the keyboard, or whose entry is under way while the menus hold the
// keyboard for it (a command's key, a tool or the close box can act meanwhile), or while the
// button or frame that holds it unjudged has the keyboard.
QWidget* ControlWithEntry() {
  if (const EntryHold& h = Held(); h.held && h.holder && QApplication::focusWidget() == h.holder) return h.held;
  QWidget* held = ControlMenusHoldKeyboardFor();
  if (!held) return QApplication::focusWidget();
  if (auto* sheet = qobject_cast<Worksheet*>(held)) return sheet->CellEditor();
  return held;
}
}  // namespace

bool CommitFocusedTextEntry() { return CommitTextEntry(ControlWithEntry()); }

bool CommitFocusedCellEntry() {
  QWidget* editor = ControlWithEntry();
  return !SheetEditedBy(editor) || JudgeTextEntry(editor) != EntryJudgement::RefusedWithMessage;
}

Worksheet* SheetTypedInto() { return SheetEditedBy(ControlWithEntry()); }

namespace {

constexpr const char* kLeavesUnjudged = "zqLeavesUnjudged";

void LeaveHeld(QWidget* held) {
  if (Worksheet* sheet = SheetEditedBy(held)) {
    const std::uint64_t messagesBefore = MessagesShown(), refusalsBefore = sheet->RefusalsTold();
    sheet->CommitCellEditor();
    sheet->OnEditorFocusOut(MessagesShown() != messagesBefore, sheet->RefusalsTold() != refusalsBefore);
  } else if (TextEntryFilter* f = FilterOf(held)) {
    f->LeaveHeldEntry();
  }
}

// The widget under the last press of a mouse button, found as the press reaches its window,
// before Qt hands the keyboard to the widget (or the first of its parents) that takes it.
QPointer<QWidget>& PressedWidget() {
  static QPointer<QWidget> pressed;
  return pressed;
}
QWidget* WidgetPressed() { return PressedWidget(); }

class PressWatch : public QObject {
 public:
  explicit PressWatch(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType()) return false;
    auto* window = static_cast<QWindow*>(watched);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QWidget* child = top->childAt(at);
        PressedWidget() = child ? child : top;
        break;
      }
    return false;
  }
};

void WatchPresses() {
  static QPointer<PressWatch> watch;
  if (!watch && qApp) watch = new PressWatch(qApp);
}

void WatchHeldEntry() {
  static bool watching = false;
  if (watching || !qApp) return;
  watching = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
    EntryHold& h = Held();
    if (!h.held || !h.holder || old != h.holder) return;
    QWidget* held = h.held;
    h = {};
    if (now == held) return;
    LeaveHeld(held);
  });
}

void DropEntry(QWidget* control) {
  if (Worksheet* sheet = SheetEditedBy(control)) sheet->DropCellEntry();
  else if (TextEntryFilter* f = FilterOf(control); f && f->EntryUnderWay()) f->Drop();
}

// Gives the entry up as its button presses, before the button's own handlers run.
class LeavesWithoutJudgingFilter : public QObject {
 public:
  explicit LeavesWithoutJudgingFilter(QAbstractButton* button) : QObject(button), button_(button) {
    button->setProperty(kLeavesUnjudged, true);
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != button_) return false;
    bool presses = false;
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* release = static_cast<QMouseEvent*>(event);
      presses = release->button() == Qt::LeftButton && button_->isDown() &&
                button_->rect().contains(release->position().toPoint());
    } else if (event->type() == QEvent::Shortcut) {
      presses = !static_cast<QShortcutEvent*>(event)->isAmbiguous();
    }
    if (presses && button_->isEnabled()) DropEntryUnderWay(button_);
    return false;
  }

 private:
  QAbstractButton* button_;
};

}  // namespace

bool HoldEntryFor(QWidget* now, QWidget* control) {
  if (!now || !control) return false;
  const bool button = LeavesEntryUnjudged(now);
  // The frame takes the keyboard from a press on its title bar or close box, and from a press
  // on a control inside it that takes none (a tab): only the first is no leaving of the entry.
  const bool ownFrame =
      qobject_cast<QMdiSubWindow*>(now) && now->isAncestorOf(control) && WidgetPressed() == now;
  if (!button && !ownFrame) return false;
  WatchHeldEntry();
  Held() = {now, control};
  return true;
}

bool LeavesEntryUnjudged(const QWidget* w) { return w && w->property(kLeavesUnjudged).toBool(); }

void DropEntryUnderWay(QWidget* window) {
  if (!window) return;
  EntryHold& h = Held();
  if (h.held && WindowFrameOf(h.held) == WindowFrameOf(window)) {
    QWidget* held = h.held;
    h = {};
    return DropEntry(held);
  }
  QWidget* control = ControlWithEntry();
  if (control && WindowFrameOf(control) == WindowFrameOf(window)) DropEntry(control);
}

void LeavesWithoutJudging(QAbstractButton* button) {
  WatchPresses();
  if (button && !LeavesEntryUnjudged(button)) new LeavesWithoutJudgingFilter(button);
}

}  // namespace zq
