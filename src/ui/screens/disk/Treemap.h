#pragma once

#include "engine/disk/DiskIndex.h"
#include "ui/components/kit/DrawnItems.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>

// One level of the folder tree as tiles whose areas follow the bytes of its folders and files.
// Clicking a tile runs the open action with its node. A screen reader finds the tiles that show
// their name and size as items, named by the folder or file and described by the size.
class Treemap : public QWidget, public DrawnItems {
    Q_OBJECT
    Q_INTERFACES(DrawnItems)
public:
    using Open = std::function<void(const FolderNode&)>;

    struct Tile {
        FolderNode node;
        QRectF rect; // already inset by the gap between tiles
    };

    explicit Treemap(Open open, QWidget* parent = nullptr);

    void setNodes(const QList<FolderNode>& nodes);
    // The tiles large enough to show their name and size, in the order they are laid out.
    QList<Tile> labelledTiles() const;
    QList<Item> drawnItems() const override;
    // Runs the open action with the labelled tile `index`'s node, as a click on the tile does.
    void pressItem(qsizetype index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrange();
    qsizetype tileAt(QPointF position) const;

    Open open_;
    QList<FolderNode> nodes_;
    QList<Tile> tiles_;
    qsizetype pressed_ = -1;
};
