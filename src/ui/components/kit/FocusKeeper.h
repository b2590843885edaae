#pragma once

class QWidget;

// Where the keyboard's focus goes when the control holding it goes: a row ticked and made again,
// files moved away, a screen left by a link inside it. Qt would pass it along the focus chain,
// which ends at the window's own buttons, where the next Space closes the window. Instead it goes
// to the same row made again, else the nearest row left in that list, else the first control of
// the screen shown.
namespace Kit {

// Once, after the application object.
void installFocusKeeper();

// Gives the focus to the first control of the screen `widget` lies in, or of the screen the
// window shows now when that one has gone; false when there is none.
bool focusScreenStart(QWidget* widget);

} // namespace Kit
