// The child-window protocol shared by every window inside the main window.
#include "shell/frmChild.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "core/analysis_state.h"
#include "core/services.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/form_position.h"
#include "shell/frmTop.h"

namespace zq {

ChildWindow::ChildWindow(const QString& formName, QWidget* parent) : QWidget(parent) {
  setObjectName(formName);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

ChildWindow::~ChildWindow() = default;

bool ChildWindow::isShown() const { return sub_ && sub_->isVisible() && isVisible(); }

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
  // close of the frame.
  event->ignore();
  closeBoxPressed();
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

bool ChildWindow::handleCommand(const QString& id) {
  const QString f = id.toLower();
  const bool cut = f == "id_cut", copy = f == "id_copy", paste = f == "id_paste",
             del = f == "id_delete";
  if (!(cut || copy || paste || del)) return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus && !isAncestorOf(focus)) focus = nullptr;
  if (auto* combo = qobject_cast<QComboBox*>(focus)) {
    if (combo->isEditable()) {
      focus = combo->lineEdit();
    } else {
      if (copy) Services::Clipboard().SetText(FromQt(combo->currentText()));
      return true;
    }
  }
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
    if (copy || cut) Services::Clipboard().SetText(FromQt(edit->selectedText()));
    if (!edit->isReadOnly()) {
      if (cut || del) edit->del();
      if (paste) edit->insert(ToQt(Services::Clipboard().GetText()));
    }
    return true;
  }
  if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) {
    if (copy || cut) Services::Clipboard().SetText(FromQt(text->textCursor().selectedText().replace(QChar(0x2029), '\n')));
    if (!text->isReadOnly()) {
      if (cut || del) text->textCursor().removeSelectedText();
      if (paste) text->insertPlainText(ToQt(Services::Clipboard().GetText()));
    }
    return true;
  }
  if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    if (copy || cut) Services::Clipboard().SetText(FromQt(text->textCursor().selectedText().replace(QChar(0x2029), '\n')));
    if (!text->isReadOnly()) {
      if (cut || del) text->textCursor().removeSelectedText();
      if (paste) text->insertPlainText(ToQt(Services::Clipboard().GetText()));
    }
    return true;
  }
  if (copy) {
    const MenuContent c = menuContent();
    if (c == MenuContent::Chart2D || c == MenuContent::Chart3D) {
      State().graphOutput.graphOutputMode = 2;
      return pressPrint();
    }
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
