#include "ui/components/KitText.h"

#include "ui/components/kit/KitAccessible.h"
#include "ui/components/kit/KitPaint.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

KitText::KitText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , color_(color)
{
    setFont(font);
    updateSizePolicy();
}

void KitText::setText(const QString& text)
{
    if (text == text_)
        return;
    const Kit::ShownChange change(this, Kit::ShownChange::Kind::words);
    text_ = text;
    forgetMeasures();
    updateGeometry();
    update();
}

void KitText::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void KitText::setWrapping(int maxLines)
{
    wrapping_ = true;
    maxLines_ = maxLines;
    forgetMeasures();
    updateSizePolicy();
    updateGeometry();
}

void KitText::setCentered(bool centered)
{
    centered_ = centered;
    update();
}

void KitText::setMinimumScale(qreal scale)
{
    minimumScale_ = scale;
    update();
}

void KitText::setKeptEnding(qsizetype characters)
{
    if (characters == keptEnding_)
        return;
    keptEnding_ = characters;
    update();
}

void KitText::updateSizePolicy()
{
    QSizePolicy policy(QSizePolicy::Preferred, wrapping_ ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wrapping_);
    setSizePolicy(policy);
}

void KitText::forgetMeasures()
{
    naturalWidth_.reset();
    wrappedHeights_.clear();
}

namespace {

// Wider than any line of text, within what the text layout's fixed-point widths can hold.
constexpr qreal kUnbounded = 1e7;

} // namespace

// Measured by the same text layout that breaks the lines, so that a text given this width is
// laid out on as many lines as it has paragraphs; the font's own advances may come out a little
// narrower than the layout's.
qreal KitText::naturalWidth() const
{
    if (naturalWidth_)
        return *naturalWidth_;
    qreal widest = 0;
    for (const QString& paragraph : text_.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(kUnbounded);
            widest = qMax(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    naturalWidth_ = widest;
    return widest;
}

QStringList KitText::wrappedLines(qreal width) const
{
    const QFontMetricsF metrics(font());
    QStringList lines;
    const QStringList paragraphs = text_.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs[p], font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const bool lastAllowed = maxLines_ > 0 && lines.size() == maxLines_ - 1;
            const bool more = line.textStart() + line.textLength() < paragraphs[p].size() || p + 1 < paragraphs.size();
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
    if (wrapping_)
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
    return wrapping_;
}

int KitText::heightForWidth(int width) const
{
    if (!wrapping_)
        return QWidget::heightForWidth(width);
    const qreal lineHeight = QFontMetricsF(font()).height();
    // Layouts ask with the width they have, even when the text is given no more than its own
    // width (an aligned item, a maximum): the lines reserved are those painted at that width.
    const int shown = std::max(1, std::min({width, maximumWidth(), int(std::ceil(naturalWidth()))}));
    if (const auto known = wrappedHeights_.constFind(shown); known != wrappedHeights_.constEnd())
        return *known;
    const qsizetype count = qMax<qsizetype>(1, wrappedLines(shown).size());
    const int height = int(std::ceil(lineHeight * count));
    // A window dragged wider asks at every width on the way: only the last few are kept.
    if (wrappedHeights_.size() >= 8)
        wrappedHeights_.clear();
    wrappedHeights_.insert(shown, height);
    return height;
}

void KitText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(color_);
    const Qt::Alignment horizontal = centered_ ? Qt::AlignHCenter : Qt::AlignLeft;

    if (wrapping_) {
        painter.setFont(font());
        const qreal lineHeight = QFontMetricsF(font()).height();
        qreal y = 0;
        for (const QString& line : wrappedLines(width())) {
            painter.drawText(QRectF(0, y, width(), lineHeight), horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
                             line);
            y += lineHeight;
        }
        return;
    }

    QFont shown = font();
    const qreal natural = naturalWidth();
    if (natural > width() && minimumScale_ < 1.0) {
        const qreal scale = qMax(minimumScale_, width() / natural);
        shown.setPointSizeF(shown.pointSizeF() * scale);
    }
    const QString text = Kit::elided(shown, text_, width(), keptEnding_);
    painter.setFont(shown);
    painter.drawText(QRectF(rect()), horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void KitText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        forgetMeasures();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
