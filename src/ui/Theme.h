#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>

class QApplication;
class QPainter;

// The one palette every view draws with. Translucent entries are white at an opacity, so they
// lighten whatever surface lies beneath them.
namespace Theme {

inline const QColor accent = QColor::fromRgbF(0.65f, 0.35f, 1.0f);
inline const QColor magenta = QColor::fromRgbF(0.78f, 0.25f, 0.95f);
inline const QColor gold = QColor::fromRgbF(1.0f, 0.78f, 0.28f);
inline const QColor green = QColor::fromRgbF(0.35f, 0.85f, 0.55f);
inline const QColor amber = QColor::fromRgbF(1.0f, 0.65f, 0.25f);
inline const QColor red = QColor::fromRgbF(1.0f, 0.35f, 0.4f);
inline const QColor blue = QColor::fromRgbF(0.38f, 0.62f, 1.0f);
inline const QColor violet = QColor::fromRgbF(0.8f, 0.62f, 1.0f);
inline const QColor pink = QColor::fromRgbF(1.0f, 0.48f, 0.72f);
inline const QColor teal = QColor::fromRgbF(0.3f, 0.82f, 0.86f);

inline const QColor bg = QColor(13, 12, 17);
// The same object as `bg`, so the two can never drift apart.
inline const QColor& backdrop = bg;
inline const QColor bar = QColor(21, 20, 26);
inline const QColor panel = QColor(26, 25, 32);
inline const QColor raised = QColor(33, 31, 40);
inline const QColor selected = QColor(52, 49, 63);

inline const QColor line = QColor::fromRgbF(1, 1, 1, 0.08f);
inline const QColor track = QColor::fromRgbF(1, 1, 1, 0.10f);
inline const QColor gray = QColor::fromRgbF(1, 1, 1, 0.55f);
inline const QColor textPrimary = QColor::fromRgbF(1, 1, 1, 1);
inline const QColor textSecondary = QColor::fromRgbF(1, 1, 1, 0.65f);
// The faintest text that still reads on every surface, the raised one and rows lit by the
// pointer included.
inline const QColor textTertiary = QColor::fromRgbF(1, 1, 1, 0.47f);

// `color` with its opacity multiplied by `opacity`.
QColor at(const QColor& color, qreal opacity);
// The accent as a fill under white text (a selection, a highlighted item): a shade darker, as
// far as the text needs to read on it.
QColor accentFill();

// Registers the bundled fonts and makes Inter, a dark palette and a style that honours it the
// application's defaults, so standard widgets placed among the kit's pieces match them.
void install(QApplication& app);

} // namespace Theme

// Fonts by the sizes the views are described in: `size` is in logical pixels, which may be
// fractional (11.5, 13.5); Qt point sizes are derived from the screen's logical resolution.
namespace Font {

QFont system(qreal size, QFont::Weight weight = QFont::Normal, bool expanded = false);
// The Qt point size that renders `size` logical pixels high.
qreal toQtPoints(qreal size);
// The monospaced face at `size` logical pixels, for text read as typed (log lines, paths).
QFont monospaced(qreal size, QFont::Weight weight = QFont::Normal);
// The caption font of section headings: 11.5, semibold.
const QFont& label();

} // namespace Font

// The card look: a filled, rounded surface with a hairline border drawn over its content.
struct PanelStyle {
    qreal radius;
    QColor fill;

    // The rounded outline of `rect`; content is clipped to it.
    QPainterPath shape(const QRectF& rect) const;
    void paintFill(QPainter& painter, const QRectF& rect) const;
    // The 1-point `Theme::line` border, inset by half its width so it lies wholly inside `rect`.
    void paintBorder(QPainter& painter, const QRectF& rect) const;
};
