// The child-window protocol shared by every window inside the main window.
#include "shell/frmChild.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>

#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/services.h"
#include "platform/Worksheet.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "shell/form_position.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

ChildWindow::ChildWindow(const QString& formName, QWidget* parent) : QWidget(parent) {
  setObjectName(formName);
  setAttribute(Qt::WA_DeleteOnClose, false);
  SetWindowEnterKey(*this);
}

ChildWindow::~ChildWindow() = default;

bool ChildWindow::isShown() const { return sub_ && sub_->isVisible() && isVisible(); }

bool ChildWindow::isOpen() const { return sub_ && sub_->isVisible() && (isVisible() || sub_->isMinimized()); }

void ChildWindow::ShowWindow() {
  if (frmTop* top = frmTop::Instance()) top->ShowChild(this);
}

void ChildWindow::exitWindow() {
  if (frmTop* top = frmTop::Instance()) top->ExitChild(this);
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  if (unloading_ || !sub_) {
    event->accept();
    return;
  }
  // The close box presses Exit (or the window's own choice): hide or unload, never a plain
  // close of the frame. What was typed into a box of the window is taken first, as leaving the
  // box would take it; a close box that cancels gives it up unjudged, so that no refusal keeps
  // the user in the window.
  event->ignore();
  if (closeBoxCancels()) DropEntryUnderWay(this);
  else if (QWidget* f = QApplication::focusWidget(); f && (isAncestorOf(f) || f == sub_)) CommitFocusedTextEntry();
  closeBoxPressed();
}

bool ChildWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (sub_ && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
    KeepControlsWhole(event->type() == QEvent::LayoutRequest);
  return handled;
}

ChildWindow::FocusWork ChildWindow::RunOnFocus(const QEvent& event, const std::function<bool()>& work) {
  if (event.type() != QEvent::FocusIn || focusWorkRunning_) return FocusWork::NotRun;
  const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
  // Back from another top-level window (a message, another program) or from a menu: the
  // control kept its place in the window meanwhile.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return FocusWork::NotRun;
  const bool usersMove = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                         reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
  if (focusWorkFailed_ && !usersMove) return FocusWork::NotRun;
  // The control the user went to: the work may bring another window forward with the keyboard
  // (the data worksheet, whose Rebuild builds the data) and its message takes the keyboard too.
  QPointer<QWidget> control = QApplication::focusWidget();
  if (control && !isAncestorOf(control)) control = nullptr;
  // Brought forward by the work itself, the window gives the keyboard to that control already.
  if (control) lastFocus_ = control;
  focusWorkRunning_ = true;
  const std::uint64_t sentBefore = UsersSentToWorksheet();
  const bool done = work();
  focusWorkFailed_ = !done;
  // The user is still in this window: it comes in front again, active, with the keyboard in
  // the control, so that what is typed next lands there (after a message, once the main
  // window is active again). The keyboard arriving there runs no work: it is not the user's.
  // Unless the user's answer to the build went to the data worksheet: the user is there then.
  const bool userLeft = UsersSentToWorksheet() != sentBefore;
  if (!userLeft && control && isShown() && control->isVisible() && control->isEnabled()) {
    lastFocus_ = control;
    if (!InFrontWithKeyboard(control)) ShowWindow();
  }
  focusWorkRunning_ = false;
  return done ? FocusWork::Done : FocusWork::Failed;
}

bool ChildWindow::InFrontWithKeyboard(const QWidget* control) const {
  const frmTop* top = frmTop::Instance();
  if (!top || !sub_ || top->activeChild() != this) return false;
  // While another top-level window is active (a message that has just gone, before the window
  // system activates the main window again), the control the main window gives the keyboard to.
  const QWidget* keyboard =
      QApplication::activeWindow() == window() ? QApplication::focusWidget() : window()->focusWidget();
  if (keyboard != control) return false;
  const QList<QMdiSubWindow*> stack = sub_->mdiArea()->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stack.crbegin(); it != stack.crend(); ++it)
    if ((*it)->isVisible()) return *it == sub_;
  return false;
}

void ChildWindow::KeepControlsWhole(bool grow) {
  // Controls that come to need more room than the frame gives them (labels filled with longer
  // texts: the ranges of a map loaded into the map window) would be squeezed and cut: the
  // frame grows to what they need, as it opens no smaller than that. A side that a placement
  // in a small area left short of its controls already stays as placed, and a minimised or
  // maximised frame keeps the size the area gives it.
  const QSize need = sub_->minimumSizeHint();
  if (grow && sub_->isVisible() &&
      !(sub_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    QSize size = sub_->size();
    if (size.width() >= shownNeed_.width() && size.width() < need.width()) size.setWidth(need.width());
    if (size.height() >= shownNeed_.height() && size.height() < need.height()) size.setHeight(need.height());
    if (size != sub_->size()) sub_->resize(size);
  }
  shownNeed_ = need;
}

MenuContent ChildWindow::menuContent() const {
  const QList<QWidget*> widgets = findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    const QVariant chart = w->property("zqChart");
    if (chart.isValid())
      return chart.toString().compare("3d", Qt::CaseInsensitive) == 0 ? MenuContent::Chart3D
                                                                        : MenuContent::Chart2D;
    const QVariant sheet = w->property("zqSheet");
    if (sheet.isValid())
      return sheet.toString().compare("readonly", Qt::CaseInsensitive) == 0 ? MenuContent::ReadOnlySheet
                                                                             : MenuContent::EditableSheet;
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
      return view->editTriggers() == QAbstractItemView::NoEditTriggers ? MenuContent::ReadOnlySheet
                                                                        : MenuContent::EditableSheet;
    if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return MenuContent::Text;
  }
  return MenuContent::None;
}

void ChildWindow::placeDefault() {
  // Centred in the main window's area; a window taller than the area starts at the top.
  if (sub_) CenterForm(sub_);
}

void ChildWindow::saveLastTab(const QTabWidget* tabs) const {
  if (!tabs || !tabs->currentWidget()) return;
  SaveLastTab(FromQt(formName()), FromQt(tabs->objectName()), FromQt(tabs->currentWidget()->objectName()));
}

bool ChildWindow::restoreLastTab(QTabWidget* tabs) const {
  if (!tabs) return false;
  const QString key = ToQt(GetLastTab(FromQt(formName()), FromQt(tabs->objectName())));
  if (key.isEmpty()) return false;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->objectName().compare(key, Qt::CaseInsensitive) == 0) {
      tabs->setCurrentIndex(i);
      return true;
    }
  return false;
}

namespace {

// The worksheet that holds a control (the sheet itself, its cell editor or its viewport).
Worksheet* SheetHolding(QWidget* w, const QWidget* window) {
  for (; w && w != window; w = w->parentWidget())
    if (auto* ws = qobject_cast<Worksheet*>(w)) return ws;
  return nullptr;
}

// A sheet's index among the sheets of its window: the number its name ends with ("ss45"),
// -1 when it ends with none.
int SheetIndex(const Worksheet* ws) {
  static const QRegularExpression trailing("(\\d+)$");
  const QRegularExpressionMatch m = trailing.match(ws->objectName());
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Cut, Copy, Paste or Delete in a multi-line text box (plain or rich: the same calls).
template <class TextBox>
bool MultiLineCommand(TextBox& text, bool cut, bool copy, bool paste) {
  if (copy || cut) Services::Clipboard().SetText(FromQt(text.textCursor().selectedText().replace(QChar(0x2029), '\n')));
  if (!text.isReadOnly()) {
    if (cut || !(copy || paste)) text.textCursor().removeSelectedText();
    if (paste) text.insertPlainText(ToQt(Services::Clipboard().GetText()));
  }
  return true;
}

void SheetClipboardCommand(Worksheet& ws, bool cut, bool copy, bool paste) {
  if (copy) ws.Copy();
  else if (cut) ws.Cut();  // a read-only sheet ignores Cut, Paste and Delete
  else if (paste) ws.Paste();
  else ws.DeleteSelection();
}

}  // namespace

QWidget* ChildWindow::activeControl() const {
  QWidget* focus = QApplication::focusWidget();
  if (focus && isAncestorOf(focus)) return focus;
  // The window is not the one with the keyboard focus (a tool button was clicked): the
  // control that had the focus in it last.
  focus = focusWidget();
  return focus && isAncestorOf(focus) ? focus : nullptr;
}

Worksheet* ChildWindow::activeWorksheet() const {
  if (Worksheet* ws = SheetHolding(activeControl(), this)) return ws;
  const QList<Worksheet*> sheets = findChildren<Worksheet*>();
  for (Worksheet* ws : sheets)
    if (ws->isVisibleTo(this)) return ws;
  return sheets.isEmpty() ? nullptr : sheets.first();
}

bool ChildWindow::exportWorksheet() {
  // A tabbed window of direction sheets exports the sheet of the selected tab under that
  // direction's default file name: tabs 1 to 5 are the isotropic sheet, 0, 45, 90 and 135
  // degrees.
  int direction = -1;
  if (auto* tabs = findChild<QTabWidget*>()) {
    static constexpr int kDirections[] = {1, 0, 45, 90, 135};
    const int i = tabs->currentIndex();
    if (i >= 0 && i < 5) direction = kDirections[i];
  }
  Worksheet* sheet = nullptr;
  for (Worksheet* ws : findChildren<Worksheet*>())
    if (direction == -1 || SheetIndex(ws) == direction) {
      sheet = ws;
      break;
    }
  if (!sheet) return true;
  const Sheet& s = sheet->sheet();
  if (s.LastDataColumn() == 0 || s.LastDataRow() == 0) {
    MsgBox("Worksheet is empty, nothing to export.", titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return true;
  }
  ExportWorksheet(*sheet, this, direction);
  return true;
}

bool ChildWindow::handleTextBoxCommand(const QString& id) {
  const QString f = id.toLower();
  const bool cut = f == "id_cut", copy = f == "id_copy", paste = f == "id_paste",
             del = f == "id_delete";
  if (!(cut || copy || paste || del)) return false;
  QWidget* focus = activeControl();
  // A cell's editor is the sheet's: its commands serve the cell being typed into.
  if (SheetHolding(focus, this)) return false;
  // An editable combo box has the focus in its line edit.
  auto* combo = qobject_cast<QComboBox*>(focus);
  if (!combo && qobject_cast<QLineEdit*>(focus)) combo = qobject_cast<QComboBox*>(focus->parentWidget());
  auto* edit = combo ? (combo->isEditable() ? combo->lineEdit() : nullptr) : qobject_cast<QLineEdit*>(focus);
  if (combo || edit) {
    // Copy and Cut of a combo box without a selection take its whole text.
    if (copy || cut)
      Services::Clipboard().SetText(FromQt(combo && !(edit && edit->hasSelectedText()) ? combo->currentText()
                                                                                       : edit->selectedText()));
    if (edit && !edit->isReadOnly()) {
      // Only the selection goes: without one, Cut and Delete leave the text as it is.
      if ((cut || del) && edit->hasSelectedText()) edit->del();
      if (paste) edit->insert(ToQt(Services::Clipboard().GetText()));
    }
    return true;
  }
  if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) return MultiLineCommand(*text, cut, copy, paste);
  if (auto* text = qobject_cast<QTextEdit*>(focus)) return MultiLineCommand(*text, cut, copy, paste);
  return false;
}

bool ChildWindow::handleSheetCommand(const QString& id) {
  const QString f = id.toLower();
  static const QStringList kSheetCommands = {"id_sort", "id_increasedecimals", "id_decreasedecimals",
                                             "id_selectrow", "id_selectcolumn", "id_selectall"};
  if (!kSheetCommands.contains(f)) return false;
  QWidget* focus = activeControl();
  Worksheet* ws = focus ? SheetHolding(focus, this) : activeWorksheet();
  if (!ws) return true;
  if (f == "id_sort") {
    sortSheet(*ws);
  } else if (f == "id_increasedecimals" || f == "id_decreasedecimals") {
    if (ChangeSelectedColumnDecimals(*ws, f == "id_increasedecimals" ? 1 : -1)) sheetDecimalsChanged(*ws);
  } else if (f == "id_selectrow") {
    ws->SelectRows();
  } else if (f == "id_selectcolumn") {
    ws->SelectColumns();
  } else {
    ws->SelectBlock(-1, -1, -1, -1);
  }
  return true;
}

void ChildWindow::sortSheet(Worksheet& ws) { SortWorksheet(ws, ws.ActiveCol(), true); }

void ChildWindow::sheetDecimalsChanged(Worksheet& ws) { ResizeWorksheetWindow(this, ws); }

bool ChildWindow::handleCommand(const QString& id) {
  const QString f = id.toLower();
  if (handleSheetCommand(id)) return true;
  if (f == "id_exportworksheet") return exportWorksheet();
  const bool cut = f == "id_cut", copy = f == "id_copy", paste = f == "id_paste",
             del = f == "id_delete";
  if (!(cut || copy || paste || del)) return false;
  if (handleTextBoxCommand(id)) return true;
  QWidget* focus = activeControl();
  if (Worksheet* ws = SheetHolding(focus, this)) {
    SheetClipboardCommand(*ws, cut, copy, paste);
    return true;
  }
  const MenuContent c = menuContent();
  if (c == MenuContent::Chart2D || c == MenuContent::Chart3D) {
    if (!copy) return false;
    State().graphOutput.graphOutputMode = 2;
    return pressPrint();
  }
  // A worksheet window whose sheet does not hold the focus: the sheet shown.
  if (Worksheet* ws = activeWorksheet()) {
    SheetClipboardCommand(*ws, cut, copy, paste);
    return true;
  }
  return false;
}

void UnloadChildWindow(ChildWindow* w) {
  if (!w) return;
  if (!w->isLoaded()) {
    delete w;
    return;
  }
  w->setExitBehaviour(ChildWindow::ExitBehaviour::Unload);
  w->exitWindow();
}

}  // namespace zq
