// Window helpers every window uses: placing a window when it is loaded, finding out whether a
// window is still loaded, unloading a child window, the window-style test of the import
// window, analysis window captions, enabling every window for the busy state, and help topics.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <string_view>

class QEvent;
class QFrame;
class QLabel;
class QObject;
class QVBoxLayout;
class QWidget;

namespace zq {

// The main window the helpers place windows against (the shell sets it at start-up; until
// then the first QMainWindow among the top-level windows is used).
void SetHelperMainWindow(QWidget* mainWindow);
QWidget* HelperMainWindow();

// Places a window that is being loaded; the first rule that fits:
//  1. a child of the multiple-document area: centred in the area (its client area);
//  2. the progress window (objectName "frmProgress", any case): centred over the main
//     window, raised by half of 1600 twips as the status and tool bands take that room;
//  3. any other window, a dialog a child window opens too: centred on its screen.
// A top above the area or screen is set to 0 (the left is kept). Rules 2 and 3 centre the
// window by the size it is shown with, frame and all: one placed before it is shown (a dialog
// whose layout sizes it as it shows) is placed again then, unless it was moved meanwhile.
void CenterForm(QWidget* form);

// The window a control belongs to: its frame in the main window's document area, or the
// top-level window that holds it.
QWidget* WindowFrameOf(QWidget* control);

// The keyboard back into a control whose entry was refused, to be corrected, wherever the user
// went meanwhile (a box, a button or a sheet of another window): its window in front, the
// active one, and the control with the keyboard. Nothing for a control hidden or switched off.
void KeyboardBackForCorrection(QWidget* control);

// Whether the very window (identity, not name) is still loaded; never loads it.
bool IsFormLoaded(const QWidget* form);

// Clears the cancel flag, unloads the window (its sub-window too when it is a child of the
// multiple-document area), sets the caller's pointer to null and has the main window rebuild
// its Window menu (the function set with SetWindowsMenuRebuilder).
void UnloadFormAndRefreshMenu(QWidget*& form);
void SetWindowsMenuRebuilder(std::function<void()> rebuild);

// True when the window does not stand as an application window of its own (it has no
// taskbar entry: a child, a tool window or a window owned by another); false for an
// independent top-level window.
bool LacksAppWindowStyle(const QWidget* form);

// Sets the caption of an analysis window (core/window_text.h: AnalysisWindowCaption).
void SetAnalysisWindowCaption(QWidget* form, std::string_view title, std::string_view letter);

// Lays out a small message dialog as the program's message dialogs are: the icon at the top
// left of the message, below them one row with `left` (a check box; may be null) at the left
// and the buttons at the right, in the order given; the dialog keeps the size this takes.
void LayOutMessageDialog(QWidget* dialog, QWidget* icon, QWidget* message, QWidget* left,
                         std::initializer_list<QWidget*> buttons);

// Whether a mouse move, enter or hover event of `watched` finds the pointer on the widget's
// own background, outside every child control. Moves and hovers reach the ancestors of the
// control under the pointer as well, so the hint of a window or panel applies only there. An
// enter event that carries no position counts as on the background; other events never do.
bool PointerOnOwnBackground(QObject* watched, QEvent* event);

// The help topic of a window or control: its context number in the program's help file, 0
// when none is set. F1 opens the topic found from the focused control outwards (the
// control's own, then its containers', then its window's); a window's Help button sends F1
// to the window (SendHelpKey), so it opens the same topic.
void SetHelpContext(QWidget* w, int contextId);
int HelpContext(const QWidget* w);
int HelpContextAt(const QWidget* w);
void SendHelpKey(QWidget* w);

// A panel of a window's control column headed by its caption: a raised 3-D panel with the
// caption as a label at its top left, in the window's font underlined (bold too where the
// window's font is bold), and the panel's controls below it in `layout`. The label takes no
// mouse: the pointer over it is on the panel, whose status hint shows there as well.
struct CaptionedPanel {
  QFrame* panel = nullptr;
  QLabel* caption = nullptr;
  QVBoxLayout* layout = nullptr;
};
CaptionedPanel MakeCaptionedPanel(const QString& caption, const QString& panelName, const QString& captionName,
                                  QWidget* parent);

// Twips (1/1440 inch) to pixels of the widget's screen, and back.
int TwipsToPixels(const QWidget* w, int twips);

}  // namespace zq
