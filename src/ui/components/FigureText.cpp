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
    for (const QChar c : text()) {
        if (!c.isDigit()) {
            run.append(c);
            continue;
        }
        flush();
        const qreal advance = metrics.horizontalAdvance(c);
        painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
        x += cell;
    }
    flush();
}
