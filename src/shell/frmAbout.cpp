// The About window.
#include "shell/frmAbout.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/services.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"
#include "shell/shell_icons_qt.h"
#include "shell/update_check.h"
#include "shell/version.h"

namespace zq {

// Builds a modal dialog showing the product name, version and credits, with a button that opens
// the web page stored in the settings. The constructor does all the setup: it lays out the
// controls, reads the settings once and connects both buttons. OK clears the shared cancel flag
// and accepts the dialog. A close request from the window system is turned into a press of OK, so
// it runs that same handler.
frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAbout");
  setWindowTitle("About Zequira");
  setModal(true);
  // A title and nothing else: no close box and no window menu; OK is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  // Created without a parent: addLayout below hands it to the outer layout, which then owns it.
  auto* head = new QHBoxLayout;
  auto* logo = new QLabel(this);
  logo->setPixmap(AppIcon().pixmap(56, 56));
  auto* names = new QVBoxLayout;
  auto* product = new QLabel("Zequira", this);
  product->setStyleSheet("font-size: 20pt; font-weight: bold;");
  auto* tag = new QLabel("Geostatistics: variograms, kriging and maps", this);
  lblVersionNumber = new QLabel(ToQt(AboutVersionLabel()), this);
  lblVersionNumber->setObjectName("lblVersionNumber");
  names->addWidget(product);
  names->addWidget(tag);
  names->addWidget(lblVersionNumber);
  head->addWidget(logo);
  head->addLayout(names, 1);
  layout->addLayout(head);

  RichTextBox1 = new QPlainTextEdit(this);
  RichTextBox1->setObjectName("RichTextBox1");
  RichTextBox1->setReadOnly(true);
  RichTextBox1->setPlainText(
      "Zequira. Copyright (c) the Zequira developers. All rights reserved.\n"
      "The kriging, search and simulation routines follow the published GSLIB routines of the "
      "same names: C. V. Deutsch and A. G. Journel, GSLIB: Geostatistical Software Library and "
      "User's Guide, 2nd edition, Oxford University Press, 1998.\n"
      "Built with Qt, libcurl and other free libraries; see their notices in the distribution.");
  layout->addWidget(RichTextBox1, 1);

  const UpdateSettings s = ReadUpdateSettings();
  const std::string webPage = Services::Settings().Get("ZQWin", "Update", "WebPage").value_or("");
  // A stored host wins; otherwise the host is taken from the page address. If both give nothing,
  // the button reads "Web page".
  const QString host = ToQt(s.webHost.empty() ? HostOfAddress(webPage) : s.webHost);
  auto* buttons = new QHBoxLayout;
  cmdConnect = new QPushButton(host.isEmpty() ? QString("Web page") : host, this);
  cmdConnect->setObjectName("cmdConnect");
  // Visibility hangs on the address, not the host: with a host stored but no page address, there
  // is nothing to open and the button stays hidden.
  cmdConnect->setVisible(!webPage.empty());
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  buttons->addWidget(cmdConnect);
  // The stretch keeps OK at the right edge even when the web button is hidden.
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  layout->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    State().cancelFlag = false;
    accept();
  });
  // Both strings are captured by value, because they are locals of the constructor and clicks
  // arrive after it has returned.
  connect(cmdConnect, &QPushButton::clicked, this, [webPage, host] {
    if (!frmTop::OpenExternal(ToQt(webPage)))
      MsgBox("Sorry, cannot access your internet browser; please launch your browser from the "
             "Windows desktop and point it to " +
                 FromQt(host),
             titles::Update, MsgButtons::OK, MsgIcon::Information);
  });
  resize(430, 330);
  CenterForm(this);  // on the screen, wherever the main window stands
}

void frmAbout::closeEvent(QCloseEvent* event) {
  // Not spontaneous means the program itself called close(); that takes the normal dialog path.
  if (!event->spontaneous()) {
    QDialog::closeEvent(event);
    return;
  }
  // The window system's close request (a window manager closes a window without a close box
  // too) is refused and OK is pressed instead, once the request is over: OK closes the window.
  event->ignore();
  // Queued, so the click runs from the event loop after this handler has returned, not inside it.
  QMetaObject::invokeMethod(cmdOK, &QPushButton::click, Qt::QueuedConnection);
}

}  // namespace zq
