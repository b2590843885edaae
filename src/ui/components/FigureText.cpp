/*
 * Measures, cuts and paints text with each digit in a cell as wide as the font's widest digit.
 * Measuring and painting split the text the same way, into digits and the runs between them, so
 * the size hint, the cut and the drawing agree. A change to one must be made in the other.
 */
#include "ui/components/FigureText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

qreal digitCell(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

} // namespace

FigureText::FigureText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : KitText(text, font, color, parent)
{
}

qreal FigureText::figureWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    QString run;
    for (const QChar c : text) {
        if (c.isDigit()) {
            width += metrics.horizontalAdvance(run) + cell;
            run.clear();
        } else {
            run.append(c);
        }
    }
    return width + metrics.horizontalAdvance(run);
}

QString FigureText::fitted(const QFont& font, const QString& text, qreal width)
{
    if (figureWidth(font, text) <= width + 0.01)
        return text;
    const QString ellipsis(QChar(0x2026));
    // The longest beginning that fits with the ellipsis after it.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounded up so the search moves on: with low 3 and high 4 it tries 4, where rounding down
        // would try 3 forever. If nothing fits, low stays 0 and the ellipsis stands alone.
        const qsizetype middle = (low + high + 1) / 2;
        if (figureWidth(font, text.left(middle) + ellipsis) <= width + 0.01)
            low = middle;
        else
            high = middle - 1;
    }
    QString kept = text.left(low);
    // The cut may fall inside a surrogate pair; half a character must not be drawn.
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + ellipsis;
}

QSize FigureText::sizeHint() const
{
    return QSize(int(std::ceil(figureWidth(font(), text()))), int(std::ceil(QFontMetricsF(font()).height())));
}

void FigureText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color());
    const QFontMetricsF metrics(font());
    const qreal cell = digitCell(metrics);
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    qreal x = 0;
    QString run;
    const auto flush = [&] {
        painter.drawText(QPointF(x, baseline), run);
        x += metrics.horizontalAdvance(run);
        run.clear();
    };
    for (const QChar c : fitted(font(), text(), width())) {
        if (!c.isDigit()) {
            run.append(c);
            continue;
        }
        flush();
        const qreal advance = metrics.horizontalAdvance(c);
        // Centres a narrow digit: one 6 wide in a cell of 8 starts 1 further in.
        painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
        x += cell;
    }
    flush();
}
