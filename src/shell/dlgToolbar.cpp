// The toolbar customise dialog.
#include "shell/dlgToolbar.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/commands.h"
#include "shell/frmTop.h"

namespace zq {

// Lists the band buttons with a tick for each visible one and writes the choice back to the main
// window. The constructor reads the hidden entries from the main window, skips separators and IDs
// without an action, and stores an "index:ID" key with each row. Apply collects the keys of
// unticked rows and passes them on, so both sides must build the key alike.
dlgToolbar::dlgToolbar(frmTop* top) : QDialog(top), top_(top) {
  setObjectName("dlgToolbar");
  setWindowTitle("Customize Toolbar");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Buttons of the band \"Zequira Tools\":", this));
  lstTools = new QListWidget(this);
  lstTools->setObjectName("lstTools");
  const QStringList hidden = top->hiddenBandEntries();
  const auto& band = ToolbarBand();
  for (int i = 0; i < static_cast<int>(band.size()); ++i) {
    const QString id = band[i];
    if (id == kSeparator) continue;
    QAction* a = top->tool(id);
    if (!a) continue;
    auto* item = new QListWidgetItem(a->icon(), a->text().remove('&').remove('\t'), lstTools);
    // The index is the position in the whole band, not the row in this list, and tells apart two
    // buttons with the same ID.
    item->setData(Qt::UserRole, QString::number(i) + ":" + id);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(hidden.contains(QString::number(i) + ":" + id) ? Qt::Unchecked : Qt::Checked);
  }
  layout->addWidget(lstTools, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                       QDialogButtonBox::RestoreDefaults,
                                   this);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, [this] {
    Apply();
    accept();
  });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(box->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this, [this] {
    // Only resets the ticks; the band changes when Ok runs Apply, and Cancel still discards it.
    for (int r = 0; r < lstTools->count(); ++r) lstTools->item(r)->setCheckState(Qt::Checked);
  });
  resize(360, 480);
}

void dlgToolbar::Apply() {
  QStringList hidden;
  for (int r = 0; r < lstTools->count(); ++r)
    if (lstTools->item(r)->checkState() != Qt::Checked)
      hidden.append(lstTools->item(r)->data(Qt::UserRole).toString());
  top_->setHiddenBandEntries(hidden);
}

}  // namespace zq
