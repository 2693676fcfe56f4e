// frmConvertFile ("Convert File"): asks before a DOS-era file is converted, with the choice of
// keeping the old file as a ".old" backup and rewriting it in the current format.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zq {

class frmConvertFile : public QDialog {
  Q_OBJECT
 public:
  frmConvertFile(const std::string& path, QWidget* parent = nullptr);

  QLabel* lblWarning = nullptr;
  QCheckBox* chkMakeBackup = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

// Shows the dialog modally for `path`: true for OK, with the backup box's state in
// `makeBackup`; false for Cancel or the close box (cancelFlag set).
bool RunConvertFileDialog(const std::string& path, bool& makeBackup);

// The converter of this installation: zqread in the program's own folder.
std::string InstalledConverterPath();

// Installs the legacy conversion: the dialog, the converter run and File Open's (and the
// recent files') hand-over of DOS-era files. Called once at start-up.
void RegisterLegacyConversionCommands();

}  // namespace zq
