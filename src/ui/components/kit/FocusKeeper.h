#pragma once

class QWidget;

// Where the keyboard's focus goes when the control holding it goes: a row ticked and made again,
// files moved away, a screen left by a link inside it. Qt would pass it along the focus chain,
// which ends at the window's own buttons, where the next Space closes the window; and a window
// given back by an alert after that control went gets the focus at its chain's start. Instead it goes
// to the same row made again, else the nearest row left in that list, else (a list emptied) the
// control read after that list, else the first control of the screen shown; while the screen's
// work leaves it no control, to its status line or title, and from there to its first control once
// it has one again. Only a control a reader can name is chosen.
namespace Kit {

// Once, after the application object.
void installFocusKeeper();

// Where a screen shows the result of work that just ended: the focus goes there, unless the user
// has put it somewhere since the control they used went, so that a reader hears the result on an
// event it never drops. The place that took the focus, or none.
QWidget* restFocusOnResult(QWidget* screen);

// For a window's focusNextPrevChild: Qt passes the focus along the chain as soon as the control
// holding it is switched off, before anything could put it in its place; this puts it in its
// place instead, and says whether it did.
bool keepFocusOfSwitchedOff(QWidget* window);

} // namespace Kit
