#include "ui/screens/disk/Treemap.h"

#include "engine/Format.h"
#include "ui/Theme.h"
#include "ui/components/KitPaint.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

constexpr double kSmallestShare = 0.002;
constexpr qsizetype kMostTiles = 60;
constexpr qreal kGap = 1.5;
constexpr qreal kRadius = 5;
constexpr qreal kLabelPadding = 7;
// Keeps divisions by a vanishing side or thickness finite.
constexpr double kTiny = 0.0001;

QString helpText(const FolderNode& node)
{
    return node.name + QStringLiteral(" \u00B7 ") + Format::bytes(node.bytes);
}

} // namespace

Treemap::Treemap(Open open, QWidget* parent)
    : QWidget(parent)
    , open_(std::move(open))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void Treemap::setNodes(const QList<FolderNode>& nodes)
{
    nodes_ = nodes;
    pressed_ = -1;
    arrange();
    update();
}

QList<FolderNode> Treemap::shown(const QList<FolderNode>& nodes)
{
    qint64 total = 0;
    for (const FolderNode& node : nodes)
        total += node.bytes;
    const double whole = double(std::max<qint64>(1, total));
    QList<FolderNode> result;
    for (const FolderNode& node : nodes) {
        if (result.size() == kMostTiles)
            break;
        if (double(node.bytes) / whole > kSmallestShare)
            result.append(node);
    }
    return result;
}

QList<QRectF> Treemap::layout(const QList<double>& values, const QRectF& area)
{
    const qsizetype n = values.size();
    if (n == 0)
        return {};
    double sum = 0;
    for (double value : values)
        sum += value;
    QRectF rest = area.normalized();
    if (!(sum > 0) || !(rest.width() > 0) || !(rest.height() > 0))
        return QList<QRectF>(n, QRectF(0, 0, 0, 0));

    const double scale = rest.height() * rest.width() / sum;
    std::vector<double> areas(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        areas[std::size_t(i)] = values[i] * scale;

    QList<QRectF> result(n);
    qsizetype k = 0;
    while (k < n) {
        rest = rest.normalized();
        const double width = rest.width();
        const double height = rest.height();
        const double side = std::min(width, height);
        // The row's first item stands for its largest, the one just added for its smallest.
        const double first = areas[std::size_t(k)];
        const auto worst = [&](double rowSum, double smallest) {
            return std::max(side * side * first / (rowSum * rowSum),
                            rowSum * rowSum / (side * side * std::max(kTiny, smallest)));
        };
        double rowSum = first;
        qsizetype last = k;
        while (last + 1 < n) {
            const double next = areas[std::size_t(last + 1)];
            const double extended = rowSum + next;
            // Not a number on either side fails the comparison and ends the row.
            if (!(worst(rowSum, areas[std::size_t(last)]) >= worst(extended, next)))
                break;
            rowSum = extended;
            ++last;
        }

        const double thickness = rowSum / std::max(kTiny, side);
        double offset = 0;
        for (qsizetype j = k; j <= last; ++j) {
            const double length = thickness <= kTiny ? areas[std::size_t(j)] / kTiny : areas[std::size_t(j)] / thickness;
            if (width >= height)
                result[j] = QRectF(rest.x(), rest.y() + offset, thickness, length);
            else
                result[j] = QRectF(rest.x() + offset, rest.y(), length, thickness);
            offset += length;
        }
        if (width >= height)
            rest = QRectF(rest.x() + thickness, rest.y(), width - thickness, height);
        else
            rest = QRectF(rest.x(), rest.y() + thickness, width, height - thickness);
        k = last + 1;
    }
    return result;
}

const std::array<QColor, 8>& Treemap::palette()
{
    static const std::array<QColor, 8> colors{Theme::accent, Theme::blue,  Theme::teal,   Theme::green,
                                              Theme::amber,  Theme::pink,  Theme::violet, Theme::gold};
    return colors;
}

bool Treemap::showsLabel(const QRectF& tile)
{
    return tile.width() > 70 && tile.height() > 38;
}

void Treemap::arrange()
{
    const QList<FolderNode> nodes = shown(nodes_);
    QList<double> values;
    values.reserve(nodes.size());
    for (const FolderNode& node : nodes)
        values.append(double(node.bytes));
    const QList<QRectF> rects = layout(values, QRectF(0, 0, width(), height()));
    tiles_.clear();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const QRectF r = rects[i].adjusted(kGap, kGap, -kGap, -kGap);
        const QSizeF size(std::max<qreal>(0, r.width()), std::max<qreal>(0, r.height()));
        tiles_.append({nodes[i], QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size)});
    }
}

qsizetype Treemap::tileAt(QPointF position) const
{
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i].rect.contains(position))
            return i;
    }
    return -1;
}

void Treemap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void Treemap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont nameFont = Font::system(12.5, QFont::DemiBold);
    const QFont bytesFont = Font::system(11.5);
    const QColor ink = QColor::fromRgbF(0, 0, 0, 0.85f);
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
        const Tile& tile = tiles_[i];
        if (tile.rect.isEmpty())
            continue;
        const QColor fill = Theme::at(palette()[std::size_t(i % 8)], tile.node.isDirectory ? 0.78 : 0.4);
        painter.fillPath(Kit::roundedRect(tile.rect, kRadius), fill);
        if (!showsLabel(tile.rect))
            continue;
        const qreal textWidth = tile.rect.width() - 2 * kLabelPadding;
        const qreal nameHeight = Kit::lineHeight(nameFont);
        const QPointF origin = tile.rect.topLeft() + QPointF(kLabelPadding, kLabelPadding);
        Kit::drawLine(painter, QRectF(origin, QSizeF(textWidth, nameHeight)), nameFont, ink, tile.node.name);
        Kit::drawLine(painter,
                      QRectF(origin + QPointF(0, nameHeight + 1), QSizeF(textWidth, Kit::lineHeight(bytesFont))),
                      bytesFont, Theme::at(ink, 0.8), Format::bytes(tile.node.bytes));
    }
}

void Treemap::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton ? tileAt(event->position()) : -1;
    event->accept();
}

void Treemap::mouseReleaseEvent(QMouseEvent* event)
{
    const qsizetype pressed = pressed_;
    pressed_ = -1;
    // Like a button: the click counts when it ends on the tile it began on.
    if (event->button() != Qt::LeftButton || pressed < 0 || tileAt(event->position()) != pressed)
        return;
    const FolderNode node = tiles_[pressed].node;
    open_(node);
}

bool Treemap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype index = tileAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), helpText(tiles_[index].node), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
