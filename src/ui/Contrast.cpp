#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {

qreal linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// `from` moved the fraction `t` of the way to `to`, rounded to the 8 bits a screen shows, so the
// ratio measured on it is the ratio seen.
QColor toward(const QColor& from, const QColor& to, qreal t)
{
    const auto channel = [t](qreal a, qreal b) { return int(std::lround((a + (b - a) * t) * 255)); };
    return QColor(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                  channel(from.blueF(), to.blueF()));
}

// The opaque colour nearest to `from`, on its way to white or black, that stands out from
// `against` by the minimum; `from` itself falls short. Along the way the ratio falls, if at all,
// only until it passes `against`'s luminance and then rises, so the colours that reach it form
// one stretch ending at the pole, whose start a bisection finds.
QColor nearestReaching(const QColor& from, const QColor& against)
{
    const QColor ownSide = luminance(from) >= luminance(against) ? QColor(Qt::white) : QColor(Qt::black);
    const QColor pole = ratio(ownSide, against) >= minimum ? ownSide : textOn(against);
    qreal fallsShort = 0;
    qreal reaches = 1;
    // Twelve halvings pass below the 1/255 step of a channel.
    for (int step = 0; step < 12; ++step) {
        const qreal middle = (fallsShort + reaches) / 2;
        if (ratio(toward(from, pole, middle), against) >= minimum)
            reaches = middle;
        else
            fallsShort = middle;
    }
    return toward(from, pole, reaches);
}

} // namespace

qreal luminance(const QColor& color)
{
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

qreal ratio(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& color, const QColor& beneath)
{
    const qreal alpha = color.alphaF();
    const auto channel = [alpha](qreal top, qreal bottom) { return float(top * alpha + bottom * (1 - alpha)); };
    return QColor::fromRgbF(channel(color.redF(), beneath.redF()), channel(color.greenF(), beneath.greenF()),
                            channel(color.blueF(), beneath.blueF()));
}

QColor textOn(const QColor& background)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return ratio(white, background) >= ratio(black, background) ? white : black;
}

QColor readable(const QColor& text, const QColor& background)
{
    const QColor seen = over(text, background);
    return ratio(seen, background) >= minimum ? text : nearestReaching(seen, background);
}

QColor backing(const QColor& fill, const QColor& text)
{
    return ratio(fill, text) >= minimum ? fill : nearestReaching(fill, text);
}

} // namespace Contrast
