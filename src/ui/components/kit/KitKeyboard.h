#pragma once

// Driving the kit from the keyboard: Enter presses the focused button, the up and down arrows
// move between the rows of a list, and the control reached by the keyboard wears a focus ring
// in the accent colour. (Tab, Shift+Tab and Space are Qt's own.)
namespace Kit {

// Once, after the application object.
void installKeyboard();

} // namespace Kit
