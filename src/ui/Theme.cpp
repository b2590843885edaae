/*
 * Sets up the application-wide look and supplies the colours, fonts and panel shapes that views
 * draw with. install sets the style, then the palette, then the default font, which comes from the
 * same system function views can call. Both font builders convert their sizes through toQtPoints.
 * PanelStyle paints in two separate calls, so a caller can draw content between the fill and the
 * border.
 */
#include "ui/Theme.h"

#include "ui/Contrast.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>

namespace Theme {

QColor at(const QColor& color, qreal opacity)
{
    QColor result = color;
    result.setAlphaF(float(color.alphaF() * opacity));
    return result;
}

QColor accentFill()
{
    return Contrast::backing(accent, textPrimary);
}

void install(QApplication& app)
{
    Fonts::registerBundled();
    // Fusion draws with the palette on every desktop; native styles may ignore a dark one.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QPalette palette;
    palette.setColor(QPalette::Window, bg);
    palette.setColor(QPalette::Base, panel);
    palette.setColor(QPalette::AlternateBase, raised);
    palette.setColor(QPalette::Button, raised);
    palette.setColor(QPalette::Highlight, accentFill());
    palette.setColor(QPalette::HighlightedText, textPrimary);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::ToolTipBase, raised);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText, QPalette::ToolTipText})
        palette.setColor(role, textPrimary);
    palette.setColor(QPalette::PlaceholderText, textTertiary);
    // setColor without a group writes the active, inactive and disabled groups alike, so this
    // override must follow the loop above or it would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, textTertiary);
    QApplication::setPalette(palette);
    app.setFont(Font::system(13));
}

} // namespace Theme

namespace Font {

qreal toQtPoints(qreal size)
{
    // At 96 dots per inch a size of 13 becomes 9.75 points; at 72 it stays 13. Without a screen to
    // ask, 96 is assumed.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return size * 72.0 / dpi;
}

QFont system(qreal size, QFont::Weight weight, bool expanded)
{
    Fonts::registerBundled();
    QFont font;
    font.setFamilies({Fonts::textFamily(), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(toQtPoints(size));
    font.setWeight(weight);
    if (expanded)
        font.setStretch(QFont::Expanded);
    // Kerning and fractional advances keep widths true to the fractional sizes.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont monospaced(qreal size, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(toQtPoints(size));
    font.setWeight(weight);
    return font;
}

const QFont& label()
{
    // Built on the first call and then shared, so its point size keeps the screen resolution of
    // that moment.
    static const QFont font = system(11.5, QFont::DemiBold);
    return font;
}

} // namespace Font

QPainterPath PanelStyle::shape(const QRectF& rect) const
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void PanelStyle::paintFill(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(rect), fill);
    painter.restore();
}

void PanelStyle::paintBorder(QPainter& painter, const QRectF& rect) const
{
    constexpr qreal width = 1.0;
    // A stroke is centred on its path, so half of it would fall outside an uninset rect. The
    // radius shrinks by the same half, 12 to 11.5, to keep the stroke's outer edge on the curve of
    // shape(); qMax stops a square panel's radius from going negative.
    const QRectF inset = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const qreal r = qMax<qreal>(0, radius - width / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Theme::line, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inset, r, r);
    painter.restore();
}
