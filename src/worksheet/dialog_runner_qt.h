// How the worksheet windows show their modal dialogs. The program runs them with exec();
// window tests install a runner that drives the dialog's controls instead.
#pragma once

#include <functional>

class QDialog;
class QString;

namespace zq {

using DialogRunner = std::function<int(QDialog& dialog)>;
// Shows a dialog modally and returns its result.
int RunModalDialog(QDialog& dialog);
// Replaces the runner (an empty function puts exec() back).
void SetDialogRunner(DialogRunner runner);

// Puts a dialog where the user left it last (the main window's stored positions), else
// centres it; and stores its position when it closes.
void RestoreDialogPosition(QDialog& dialog, const QString& name);
void SaveDialogPosition(QDialog& dialog, const QString& name);

}  // namespace zq
