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

    explicit Treemap(Open open, QWidget* parent = nullptr);

    void setNodes(const QList<FolderNode>& nodes);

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
