#pragma once

#include "engine/disk/DiskIndex.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>

// One level of the folder tree as tiles whose areas follow the bytes of its folders and files.
// Clicking a tile runs the open action with its node.
class Treemap : public QWidget {
    Q_OBJECT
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
    // Runs the open action with `node`, as a click on its tile does.
    void open(const FolderNode& node) const;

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
