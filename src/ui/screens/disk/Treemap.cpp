/*
 * Turns a level's nodes into rectangles, paints them and maps the pointer back to a node.
 * `arrange` is the one place that fills `tiles_`, after new nodes and after a resize; painting,
 * hit tests, tooltips and the screen reader's items read from that list. Indexes are places in
 * `tiles_`, except in `pressItem`, which counts labelled tiles. Clicks and pressed items both end
 * in the open action.
 */
#include "ui/screens/disk/Treemap.h"

#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/kit/KitAccessible.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/screens/disk/DiskDisplay.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr qreal kGap = 1.5;
constexpr qreal kRadius = 5;
constexpr qreal kLabelPadding = 7;

QString helpText(const FolderNode& node)
{
    return node.name + QStringLiteral(" \u00B7 ") + Format::bytes(node.bytes);
}

bool showsLabel(const Treemap::Tile& tile)
{
    return !tile.rect.isEmpty() && DiskDisplay::tileShowsLabel(tile.rect);
}

} // namespace

Treemap::Treemap(Open open, QWidget* parent)
    : QWidget(parent)
    , open_(std::move(open))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The press is forgotten because its index could name another tile once the list changes. The
// given nodes are kept whole, so a resize can choose and lay out the tiles again.
void Treemap::setNodes(const QList<FolderNode>& nodes)
{
    nodes_ = nodes;
    pressed_ = -1;
    arrange();
    update();
}

void Treemap::arrange()
{
    const QList<FolderNode> nodes = DiskDisplay::tiledNodes(nodes_);
    QList<double> values;
    values.reserve(nodes.size());
    for (const FolderNode& node : nodes)
        values.append(double(node.bytes));
    // The layout must give one rectangle per value in the same order, since `rects[i]` is paired
    // with `nodes[i]` below.
    const QList<QRectF> rects = DiskDisplay::treemapLayout(values, QRectF(0, 0, width(), height()));
    tiles_.clear();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const QRectF r = rects[i].adjusted(kGap, kGap, -kGap, -kGap);
        // A tile of 100 by 50 shrinks to 97 by 47. One only 2 wide would come out at -1, so its
        // width is held at 0 around the same centre; it stays in the list but is neither painted
        // nor hit.
        const QSizeF size(std::max<qreal>(0, r.width()), std::max<qreal>(0, r.height()));
        tiles_.append({nodes[i], QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size)});
    }
    // Another level or another size labels other tiles: a screen reader reads the list anew.
    Kit::announceItemsChange(this);
}

QList<Treemap::Tile> Treemap::labelledTiles() const
{
    QList<Tile> labelled;
    for (const Tile& tile : tiles_) {
        if (showsLabel(tile))
            labelled.append(tile);
    }
    return labelled;
}

QList<DrawnItems::Item> Treemap::drawnItems() const
{
    QList<Item> items;
    for (const Tile& tile : labelledTiles())
        items.append({tile.node.name, Format::bytes(tile.node.bytes), tile.rect});
    return items;
}

// `index` follows the order of `drawnItems`; one out of range does nothing. `labelled` is a local
// copy, so the node passed on survives a change of `tiles_` made by the action.
void Treemap::pressItem(qsizetype index)
{
    const QList<Tile> labelled = labelledTiles();
    if (index >= 0 && index < labelled.size())
        open_(labelled[index].node);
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
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
        const Tile& tile = tiles_[i];
        if (tile.rect.isEmpty())
            continue;
        // Colours go by place in the list: tile 8 takes the colour of tile 0. The palette must
        // hold at least 8 entries.
        const DiskDisplay::TileLook look
            = DiskDisplay::tileLook(DiskDisplay::treemapPalette()[std::size_t(i % 8)], tile.node.isDirectory);
        painter.fillPath(Kit::roundedRect(tile.rect, kRadius), look.fill);
        if (!showsLabel(tile))
            continue;
        const qreal textWidth = tile.rect.width() - 2 * kLabelPadding;
        const qreal nameHeight = Kit::lineHeight(nameFont);
        const QPointF origin = tile.rect.topLeft() + QPointF(kLabelPadding, kLabelPadding);
        Kit::drawLine(painter, QRectF(origin, QSizeF(textWidth, nameHeight)), nameFont, look.name, tile.node.name);
        Kit::drawLine(painter,
                      QRectF(origin + QPointF(0, nameHeight + 1), QSizeF(textWidth, Kit::lineHeight(bytesFont))),
                      bytesFont, look.size, Format::bytes(tile.node.bytes));
    }
}

void Treemap::mousePressEvent(QMouseEvent* event)
{
    // A press with another button or in a gap stores -1, which also drops a press begun before.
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
    // Copied because the action may lead to `setNodes`, which replaces the tiles while the node is
    // still in use. The test above has shown that the index lies within the current `tiles_`.
    const FolderNode node = tiles_[pressed].node;
    open_(node);
}

bool Treemap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The help text depends on the tile under the pointer, so the event is answered here; in a
        // gap an old tip is hidden.
        const qsizetype index = tileAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), helpText(tiles_[index].node), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
