#pragma once

#include <QColor>

// How far text stands out from what it is drawn on, by WCAG 2's relative luminance and contrast
// ratio, and the rules that keep it readable. A background is taken as opaque: a translucent
// fill is first laid over the surface beneath it with `over`.
namespace Contrast {

// The ratio text of body size needs against its background. Every text the app draws on a fill
// is of body size, so none may fall back on the lower ratio allowed for large text.
inline constexpr qreal minimum = 4.5;

// The relative luminance of an opaque colour: 0 for black, 1 for white.
qreal luminance(const QColor& color);
// (lighter + 0.05) / (darker + 0.05) of two opaque colours: 1 for equal ones, 21 for black and white.
qreal ratio(const QColor& a, const QColor& b);
// The opaque colour `color` gives painted over the opaque `beneath`.
QColor over(const QColor& color, const QColor& beneath);

// White or black, whichever stands out more from `background`; either reaches at least 4.58.
QColor textOn(const QColor& background);
// `text` itself when, drawn on `background`, it reaches the minimum. Otherwise the opaque colour
// nearest to it that does, on its way to white when it is the lighter of the two and to black
// when it is the darker: a lighter or darker shade of its own hue. Where its own side has no
// such shade it turns to the side that has.
QColor readable(const QColor& text, const QColor& background);
// `fill` itself when the opaque `text` reaches the minimum on it. Otherwise its nearest shade
// that does: darker under lighter text, lighter under darker text.
QColor backing(const QColor& fill, const QColor& text);

} // namespace Contrast
