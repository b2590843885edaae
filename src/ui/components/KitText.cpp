#include "ui/components/KitText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

KitText::KitText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setFont(font);
    updateSizePolicy();
}

void KitText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void KitText::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void KitText::setWrapping(int maxLines)
{
    m_wrapping = true;
    m_maxLines = maxLines;
    updateSizePolicy();
    updateGeometry();
}

void KitText::setCentered(bool centered)
{
    m_centered = centered;
    update();
}

void KitText::setMinimumScale(qreal scale)
{
    m_minimumScale = scale;
    update();
}

void KitText::updateSizePolicy()
{
    QSizePolicy policy(QSizePolicy::Preferred, m_wrapping ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(m_wrapping);
    setSizePolicy(policy);
}

qreal KitText::naturalWidth() const
{
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (const QString& paragraph : m_text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(paragraph));
    return widest;
}

QStringList KitText::wrappedLines(qreal width) const
{
    const QFontMetricsF metrics(font());
    QStringList lines;
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs[p], font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const bool lastAllowed = m_maxLines > 0 && lines.size() == m_maxLines - 1;
            const bool more = line.textStart() + line.textLength() < paragraphs[p].size()
                || p + 1 < paragraphs.size();
            if (lastAllowed && more) {
                // Whatever does not fit, later paragraphs included, ends in one ellipsis.
                QStringList rest = paragraphs.mid(p + 1);
                rest.prepend(paragraphs[p].mid(line.textStart()));
                lines.append(metrics.elidedText(rest.join(QLatin1Char(' ')), Qt::ElideRight, width));
                layout.endLayout();
                return lines;
            }
            lines.append(paragraphs[p].mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

QSize KitText::sizeHint() const
{
    const qreal height = QFontMetricsF(font()).height();
    const int width = int(std::ceil(naturalWidth()));
    if (m_wrapping)
        return QSize(width, heightForWidth(width));
    return QSize(width, int(std::ceil(height)));
}

QSize KitText::minimumSizeHint() const
{
    const int height = int(std::ceil(QFontMetricsF(font()).height()));
    // Both forms may be narrowed: one line is cut, wrapped text takes more lines.
    return QSize(0, height);
}

bool KitText::hasHeightForWidth() const
{
    return m_wrapping;
}

int KitText::heightForWidth(int width) const
{
    if (!m_wrapping)
        return QWidget::heightForWidth(width);
    const qreal lineHeight = QFontMetricsF(font()).height();
    // Layouts ask with the width they have, even when the text may not grow that wide.
    const int shown = qBound(1, width, maximumWidth());
    const qsizetype count = qMax<qsizetype>(1, wrappedLines(shown).size());
    return int(std::ceil(lineHeight * count));
}

void KitText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const Qt::Alignment horizontal = m_centered ? Qt::AlignHCenter : Qt::AlignLeft;

    if (m_wrapping) {
        painter.setFont(font());
        const qreal lineHeight = QFontMetricsF(font()).height();
        qreal y = 0;
        for (const QString& line : wrappedLines(width())) {
            painter.drawText(QRectF(0, y, width(), lineHeight),
                             horizontal | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += lineHeight;
        }
        return;
    }

    QFont shown = font();
    const qreal natural = naturalWidth();
    if (natural > width() && m_minimumScale < 1.0) {
        const qreal scale = qMax(m_minimumScale, width() / natural);
        shown.setPointSizeF(shown.pointSizeF() * scale);
    }
    const QString text = QFontMetricsF(shown).elidedText(m_text, Qt::ElideRight, width());
    painter.setFont(shown);
    painter.drawText(QRectF(rect()), horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void KitText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
