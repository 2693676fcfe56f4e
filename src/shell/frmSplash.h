// The splash window of the start-up: product name, version and build, notice of rights. Its
// LoadDefaults() sets the program-wide defaults of the run (user folder, temporary files,
// decimal separator, default records).
#pragma once

#include <QWidget>

namespace zq {

class frmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* mainWindow);
  // False when the temporary files of the run cannot be made (the program then ends).
  bool LoadDefaults();
};

}  // namespace zq
