// The file viewer.
#include "shell/frmVBView.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"
#include "core/file_names.h"

namespace zq {
namespace {
QPointer<frmVBView> g_viewer;
}

frmVBView* frmVBView::Instance() { return g_viewer.data(); }

frmVBView::frmVBView() : ChildWindow("frmVBView") {
  SetHelpContext(this, 38);
  setExitBehaviour(ExitBehaviour::Unload);
  setWindowTitle("Zequira File Viewer ");
  QFont bold("Arial", 9);
  bold.setBold(true);
  setFont(bold);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  lblFileTitle = new QLabel(this);
  lblFileTitle->setObjectName("lblFileTitle");
  lblFileTitle->setFont(QFont("Arial", 9));
  cmdExit = new QPushButton("Exit", this);
  cmdExit->setObjectName("cmdExit");
  cmdExit->setVisible(false);
  top->addWidget(lblFileTitle, 1);
  top->addWidget(cmdExit);
  rchText1 = new QPlainTextEdit(this);
  rchText1->setObjectName("rchText1");
  rchText1->setReadOnly(true);
  rchText1->setLineWrapMode(QPlainTextEdit::NoWrap);
  rchText1->setFont(QFont("Monospace", 9));
  rchText1->installEventFilter(this);
  (new PointerHints(this))->Control(rchText1, "File contents").Control(lblFileTitle, "").Area(this, "");
  layout->addLayout(top);
  layout->addWidget(rchText1, 1);
  connect(cmdExit, &QPushButton::clicked, this, [this] { exitWindow(); });
  resize(340, 300);
  // Never narrower than 5000 twips, nor lower than the Exit button plus 1000 twips.
  setMinimumSize(static_cast<int>(5000 / frmTop::TwipsPerPixelX()),
                 cmdExit->sizeHint().height() + static_cast<int>(1000 / frmTop::TwipsPerPixelY()));
}

bool frmVBView::ShowFile(const QString& path) {
  if (!g_viewer) g_viewer = new frmVBView;
  if (!g_viewer->LoadFile(path)) return false;
  g_viewer->ShowWindow();
  return true;
}

bool frmVBView::LoadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 size = f.size();
  QByteArray bytes = f.read(kViewerMaxBytes);
  QString text = QString::fromUtf8(bytes);
  if (size > bytes.size())
    text += QString("\n[... the viewer shows the first %1 of %2 bytes ...]\n")
                .arg(bytes.size()).arg(size);
  rchText1->setPlainText(text);
  setWindowTitle("Zequira File Viewer ");
  lblFileTitle->setText(ToQt(AbbreviatePath(FromQt(QFileInfo(path).absoluteFilePath()), 96)).trimmed() +
                        " (" + QString::number(size) + " bytes)");
  return true;
}

void frmVBView::placeDefault() {
  if (!subWindow() || !subWindow()->mdiArea()) return;
  const QSize area = subWindow()->mdiArea()->viewport()->size();
  subWindow()->resize(std::max(320, static_cast<int>(area.width() * 0.67)), subWindow()->height());
  ChildWindow::placeDefault();
}

void frmVBView::onActivated() {
  const bool tips = State().preferences.ToolTips;
  cmdExit->setToolTip(tips ? " Close window" : "");
}

bool frmVBView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rchText1) {
    switch (event->type()) {
      case QEvent::FocusIn: SetToolEnabled("ID_Copy", true); break;
      case QEvent::FocusOut: SetToolEnabled("ID_Copy", false); break;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          State().cancelFlag = true;
          return true;
        }
        break;
      case QEvent::ContextMenu:
        if (frmTop* top = frmTop::Instance()) {
          top->PopupRightClickMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
          return true;
        }
        break;
      default: break;
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

void frmVBView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    State().cancelFlag = true;
    return;
  }
  ChildWindow::keyPressEvent(event);
}

}  // namespace zq
