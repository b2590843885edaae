/*
 * Draws a row of options and turns clicks and arrow keys into a selected value. Both inputs end in
 * setSelection, which records the old option's index, starts the transition, tells accessibility
 * clients and emits the signal. The selection is kept as a value and looked up in options_ when an
 * index is needed, so it outlives a change of options. Painting and hit testing take their boxes
 * from the same optionRects, whose padding depends on the current width.
 */
#include "ui/components/Segmented.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/kit/Transition.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr qreal kPadding = 3;
constexpr qreal kSpacing = 2;
constexpr qreal kOptionHeight = 28;
constexpr qreal kOptionPaddingX = 12;
constexpr qreal kNarrowOptionPaddingX = 6;
constexpr qreal kOptionRadius = 6;
constexpr qreal kContentSpacing = 6;
constexpr qreal kIconSize = 12;
constexpr qreal kCountPaddingX = 6;
constexpr qreal kCountPaddingY = 1.5;

// Blends the four channels one by one, alpha included: from 0.2 to 0.8 with t at 0.25 gives 0.35.
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

Segmented::Segmented(const QList<Option>& options, const QVariant& selection, QWidget* parent)
    : QWidget(parent)
    , options_(options)
    , selection_(selection)
    , transition_(new Transition(150, this))
    , labelFont_(Font::system(13, QFont::DemiBold))
    , countFont_(Font::system(11, QFont::Bold))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Maximum keeps a layout from stretching the control past sizeHint but lets it shrink towards
    // minimumSizeHint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Choosing the current value again does nothing and sends no signal. Otherwise the members are
// updated before the signal goes out, so a slot that reads selection() gets the new value.
void Segmented::setSelection(const QVariant& value)
{
    if (value == selection_)
        return;
    // Has to be looked up before selection_ is overwritten. It is -1 when the old value matched no
    // option, and then nothing fades out.
    previousIndex_ = indexOf(selection_);
    selection_ = value;
    transition_->start();
    // A value that matches no option is announced as an empty string, since -1 must not index
    // options_.
    QAccessibleValueChangeEvent told(this, selectedIndex() < 0 ? QString() : options_[selectedIndex()].label);
    QAccessible::updateAccessibility(&told);
    emit selectionChanged(value);
}

void Segmented::setOptions(const QList<Option>& options)
{
    options_ = options;
    // The index referred to the old list and could now point at an unrelated option.
    previousIndex_ = -1;
    updateGeometry();
    update();
}

qsizetype Segmented::indexOf(const QVariant& value) const
{
    // Should two options share a value, the first one counts as selected.
    for (qsizetype i = 0; i < options_.size(); ++i) {
        if (options_[i].value == value)
            return i;
    }
    return -1;
}

// paintEvent advances x by these same terms, so a width changed here has to change there too, or
// the content no longer fits its box.
qreal Segmented::optionWidth(const Option& option, qreal padding) const
{
    qreal width = Kit::textWidth(labelFont_, option.label);
    if (!option.icon.isEmpty())
        width += Kit::symbolWidth(kIconSize) + kContentSpacing;
    if (option.count)
        width += kContentSpacing + Kit::textWidth(countFont_, QString::number(*option.count)) + 2 * kCountPaddingX;
    return width + 2 * padding;
}

QList<QRectF> Segmented::optionRects(qreal padding) const
{
    QList<QRectF> rects;
    // Boxes start after the track's padding with a gap of 2 between them: widths of 80 and 90 give
    // 3 to 83 and 85 to 175.
    qreal x = kPadding;
    for (const Option& option : options_) {
        const qreal width = optionWidth(option, padding);
        rects.append(QRectF(x, kPadding, width, kOptionHeight));
        x += width + kSpacing;
    }
    return rects;
}

QList<QRectF> Segmented::optionRects() const
{
    return optionRects(optionPadding());
}

// The full padding while there is room for it; less, evenly on every option, when the control
// is given less than it asks for.
qreal Segmented::optionPadding() const
{
    const qreal missing = sizeHint().width() - width();
    if (missing <= 0 || options_.isEmpty())
        return kOptionPaddingX;
    // The shortfall is shared by two sides of each option: three options that are 18 short lose 18
    // / 6 = 3 a side, so the padding is 9. It stops at 6, the padding minimumSizeHint is worked
    // out with.
    return std::max(kNarrowOptionPaddingX, kOptionPaddingX - missing / (2.0 * qreal(options_.size())));
}

namespace {

QSize sizeAround(const QList<QRectF>& rects)
{
    // The last box's right edge already includes the left padding, so one more padding closes the
    // track: 175 + 3 = 178.
    const qreal width = rects.isEmpty() ? 2 * kPadding : rects.back().right() + kPadding;
    return QSize(int(std::ceil(width)), int(kOptionHeight + 2 * kPadding));
}

} // namespace

QSize Segmented::sizeHint() const
{
    // Uses the full padding outright, since optionPadding calls sizeHint and would recurse without
    // end.
    return sizeAround(optionRects(kOptionPaddingX));
}

QSize Segmented::minimumSizeHint() const
{
    return sizeAround(optionRects(kNarrowOptionPaddingX));
}

qsizetype Segmented::optionAt(QPointF position) const
{
    const QList<QRectF> rects = optionRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(position))
            return i;
    }
    return -1;
}

void Segmented::mousePressEvent(QMouseEvent* event)
{
    // Another button, or a press in the gap between two options, stores -1 and makes the release
    // do nothing.
    pressedIndex_ = event->button() == Qt::LeftButton ? optionAt(event->position()) : -1;
}

void Segmented::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is forgotten whatever the release turns out to be, so it cannot pair with a later
    // one.
    const qsizetype pressed = std::exchange(pressedIndex_, -1);
    // Sliding off before letting go cancels the click. Asking optionAt again also proves the index
    // valid for the present options, should they have been replaced since the press.
    if (event->button() == Qt::LeftButton && pressed >= 0 && optionAt(event->position()) == pressed)
        setSelection(options_[pressed].value);
}

void Segmented::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const PanelStyle trackStyle {9, track()};
    trackStyle.paintFill(painter, bounds);

    const qsizetype selected = indexOf(selection_);
    const qreal t = transition_->progress();
    const qreal padding = optionPadding();
    const QList<QRectF> rects = optionRects(padding);
    for (qsizetype i = 0; i < options_.size(); ++i) {
        const Option& option = options_[i];
        const QRectF& box = rects[i];
        // How selected the option looks: the new one fades in as the old one fades out.
        const qreal level = (i == selected ? t : 0.0) + (i == previousIndex_ ? 1.0 - t : 0.0);
        // With t at 0.25 the new option has level 0.25 and the old one 0.75. Once t is 1 the old
        // one's share is 0, so previousIndex_ can keep its value.
        const OptionLook look = optionLook(level);
        if (level > 0)
            painter.fillPath(Kit::roundedRect(box, kOptionRadius), look.highlight);
        const QColor& color = look.label;

        qreal x = box.left() + padding;
        const qreal middle = box.center().y();
        if (!option.icon.isEmpty()) {
            Kit::drawSymbol(painter, option.icon, QPointF(x + kIconSize / 2, middle), kIconSize, QFont::Medium, color);
            x += Kit::symbolWidth(kIconSize) + kContentSpacing;
        }
        const qreal labelWidth = Kit::textWidth(labelFont_, option.label);
        painter.setFont(labelFont_);
        painter.setPen(color);
        painter.drawText(QRectF(x, box.top(), labelWidth + 1, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, option.label);
        x += labelWidth + kContentSpacing;
        if (option.count) {
            const QString count = QString::number(*option.count);
            const qreal height = Kit::lineHeight(countFont_) + 2 * kCountPaddingY;
            const QRectF badge(x, middle - height / 2, Kit::textWidth(countFont_, count) + 2 * kCountPaddingX, height);
            painter.fillPath(Kit::capsule(badge), look.countCapsule);
            painter.setFont(countFont_);
            // The pen still has the label's colour, so the count fades along with it.
            painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, count);
        }
    }
    trackStyle.paintBorder(painter, bounds);
}

QColor Segmented::track()
{
    return Theme::raised;
}

Segmented::OptionLook Segmented::optionLook(qreal level)
{
    // The highlight and the label follow level; the capsule behind the count looks the same at
    // each level.
    return {Theme::at(Theme::selected, level), mix(Theme::textSecondary, Theme::textPrimary, level),
            Theme::at(Qt::white, 0.12)};
}

QRectF Segmented::optionRect(qsizetype index) const
{
    const QList<QRectF> rects = optionRects();
    // An index outside the list, such as the -1 of selectedIndex, gives a null rectangle.
    return index >= 0 && index < rects.size() ? rects[index] : QRectF();
}

// The arrow keys move the selection to the option beside it, as they do in a group of radio
// buttons; at either end they stop.
void Segmented::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || options_.isEmpty()) {
        // Keys not used here go to the base class, which leaves them for the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    const qsizetype current = selectedIndex();
    // With nothing selected, either arrow picks the first option. At the last of three, 2 + 1 is
    // clamped back to 2, and setSelection then finds the same value and returns.
    const qsizetype next = current < 0 ? 0 : std::clamp<qsizetype>(current + step, 0, options_.size() - 1);
    setSelection(options_[next].value);
}
