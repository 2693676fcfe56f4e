// How windows show their modal dialogs: every dialog a window opens, its own dialogs and the
// common colour and font dialogs alike, goes through RunModalDialog. The program runs them with
// exec(); window tests install a runner that answers them instead (tests/support/
// dialog_answers_qt.h), so no test ever waits for a human.
#pragma once

#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

class QDialog;
class QString;
class QWidget;

namespace zq {

using DialogRunner = std::function<int(QDialog& dialog)>;
// Shows a dialog modally and returns its result (QDialog::Accepted or Rejected). The dialog
// gets its fixed frame (SetFixedDialogFrame) and its Enter key (SetDialogEnterKey) first, and
// the size its contents ask for as the dialog's code left them, before the runner sees it: it
// shows, and is placed, with the size it keeps.
int RunModalDialog(QDialog& dialog);
// Replaces the runner (an empty function puts exec() back).
void SetDialogRunner(DialogRunner runner);

// The frame of the program's dialogs: a title and a close box but no minimise, maximise or
// "What's This" button, and a size the user cannot change: the size its layout asks for,
// following its contents, or the size the dialog was given. A minimise or maximise request of
// a window manager that draws those buttons anyway is undone. A dialog that set its own
// title-bar buttons (Qt::CustomizeWindowHint) keeps them, less minimise and maximise. A
// dialog marked sizable (a window of its own holding a worksheet) keeps its frame and size,
// and so does the platform's file dialog (QFileDialog).
void SetFixedDialogFrame(QDialog& dialog);
void MarkSizableDialog(QDialog& dialog);

// Enter in one of the program's dialogs: a button that has the keyboard takes it as its press,
// as it takes Space; anywhere else it presses the dialog's default button, the one the dialog
// named (QPushButton::setDefault) when it has one, and with none it closes nothing: Enter in a
// box judges the box (the entry helper) and the dialog stays. No button becomes the default by
// coming first or by having had the keyboard (QPushButton::autoDefault, which would make it
// so, is turned off on every button). The platform's own dialogs (message boxes, file, colour,
// font and print dialogs) keep their rules.
void SetDialogEnterKey(QDialog& dialog);

// Enter in a window that is no dialog (a window inside the main window): a button of it that
// has the keyboard takes Enter as its press, as it takes Space and as a dialog's button does;
// anywhere else Enter is the control's own (a box's entry judged) and presses nothing. In a
// window and a dialog alike Enter presses once for each press: its repeat presses nothing, and
// a question its press opened takes neither its repeat nor its release (held_keys_qt.h).
void SetWindowEnterKey(QWidget& window);

// The common colour and font dialogs, run through RunModalDialog: the chosen colour or font,
// nothing when the user cancelled. The dialogs are a QColorDialog and the program's
// FontDialog (font_dialog_qt.h, a QFontDialog with a colour list); a runner answers them by
// setting their current colour or font and returning Accepted. The font dialog opens on
// `*color` (black without one) and writes the colour chosen back into it on OK; the font
// keeps the face name it opened on unless another face was chosen (FontDialog::chosenFont).
std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial, const QString& title);
std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial, const QString& title,
                                QColor* color = nullptr);

// Puts a dialog where the user left it last (the main window's stored positions), else
// centres it; and stores its position when it closes. The shell installs the store; without
// it a dialog is centred and nothing is stored.
void RestoreDialogPosition(QDialog& dialog, const QString& name);
void SaveDialogPosition(QDialog& dialog, const QString& name);
struct DialogPositionStore {
  std::function<bool(QDialog&, const QString& name)> restore;  // true when a position was applied
  std::function<void(QDialog&, const QString& name)> save;
};
void SetDialogPositionStore(DialogPositionStore store);

}  // namespace zq
