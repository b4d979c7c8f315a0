#pragma once
// What the forms ask of the window manager beyond what Qt asks for them:
// the frame it puts round a window, a title that stays empty, the window a
// modal form stays in front of, the activation, and a maximised window
// without a maximise button.  Off X11 the requests do nothing, but for the
// activation, which goes through the platform there.

#include <QMargins>

class QString;
class QWidget;

namespace WindowManager {

// The platform names a window with an empty title after the program; an
// empty title stays empty on the desktop too.
void KeepTitleEmpty(QWidget* w);

// The frame the window manager puts round a window: this window's once it
// is known, else that of another window of the program (the frames are
// alike), else none.
QMargins FrameMarginsOf(const QWidget* w);

// The width a window needs for the window manager to show its whole title
// beside the buttons of its frame; none for an empty title.
int TitleWidth(const QString& title);

// The platform names an owner to the window manager only for dialogs; a
// modal window of any kind must stay in front of the window it blocks.
// No owner takes the request back.
void SetTransientFor(QWidget* w, QWidget* owner);

// Asks the window manager to make the window active, as the student's own
// act: the time of the student's last action, which the platform would
// give, may be older than the window manager's last change of the
// activation (the window it passed it to when another went), and then the
// request is refused or half done.
void Activate(QWidget* w);

// The platform forbids the window manager to maximise a window that has no
// maximise button, and some window managers then keep it at the size it
// asked for, which with the frame runs off the screen: a window asked to be
// maximised may be, whatever buttons it shows.  Asked before the window is
// mapped, each time it is.
void AllowMaximise(QWidget* w);

// Waits, a moment at most, until the window manager has let go of a window
// just hidden.  Shown again before that, the window is mapped with the
// state it asks for (maximised), which the window manager then clears as
// it lets go of the window it has yet to see hidden, and frames it at its
// normal size: for a moment, or for good, it runs off the screen.
void AwaitRelease(QWidget* w);

// Makes the window the active one once it is on the screen, as the
// student's own act: back from another program (the calculator), the
// student returns to it.  A window manager that keeps programs from
// stealing the focus holds back a request of the program's own, which
// bears the time of the program's last event, from before the student
// worked in the other program.
void ActivateOnceShown(QWidget* w);

} // namespace WindowManager
