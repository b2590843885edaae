#pragma once

#include "engine/disk/DiskIndex.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>

// One level of the folder tree as tiles whose areas follow the bytes of its folders and files.
// Clicking a tile runs the open action with its node.
class Treemap : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const FolderNode&)>;

    explicit Treemap(Open open, QWidget* parent = nullptr);

    void setNodes(const QList<FolderNode>& nodes);

    // The nodes that get a tile: those above 0.2% of the whole level's bytes, at most the first 60.
    static QList<FolderNode> shown(const QList<FolderNode>& nodes);
    // The squarified layout: one rectangle per value, in order, filling `area` row by row along
    // its shorter side. Values that add up to nothing, or an empty area, give empty rectangles.
    static QList<QRectF> layout(const QList<double>& values, const QRectF& area);
    // Tile i takes entry i mod 8.
    static const std::array<QColor, 8>& palette();
    // Whether a tile drawn in `tile` (its rectangle less the gap) is big enough for its label.
    static bool showsLabel(const QRectF& tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Tile {
        FolderNode node;
        QRectF rect; // already inset by the gap between tiles
    };
    void arrange();
    qsizetype tileAt(QPointF position) const;

    Open open_;
    QList<FolderNode> nodes_;
    QList<Tile> tiles_;
    qsizetype pressed_ = -1;
};
