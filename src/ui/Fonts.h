#pragma once

#include <QString>

// The fonts compiled into the program: Inter for text, Material Icons for symbols.
namespace Fonts {

// Registers every bundled font with the application once; safe to call again.
void registerBundled();
QString textFamily();
QString symbolFamily();

} // namespace Fonts
