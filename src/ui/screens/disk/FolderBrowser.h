#pragma once

#include "engine/disk/DiskIndex.h"

#include <QList>
#include <QWidget>

#include <optional>

class DiskStore;
class EmptyState;
class QHBoxLayout;
class QStackedWidget;
class ScrollColumn;
class Treemap;
class ElidedText;

// Walks down the folder tree of the last measurement, from the top crumb (the measured roots),
// as a list of rows or as a treemap. Folders below the stored tree are listed on demand by the
// disk store. The trail of opened folders is kept here for both forms, so switching between
// them keeps the place.
class FolderBrowser : public QWidget {
    Q_OBJECT
public:
    explicit FolderBrowser(DiskStore& disk, QWidget* parent = nullptr);

    // Shows the current level of `index` as a treemap (`asMap`) or a list.
    void display(const DiskIndex& index, bool asMap);

    // The opened folders, outermost first; empty at the top crumb.
    const QList<FolderNode>& trail() const { return trail_; }
    void setTrail(const QList<FolderNode>& trail);
    // Reveals a file; loads and opens a folder.
    void open(const FolderNode& node);
    // Keeps the first `depth` folders of the trail.
    void cutTrail(qsizetype depth);

private:
    void refresh();
    void rebuildCrumbs();
    void showList(const QList<FolderNode>& nodes);

    DiskStore& disk_;
    std::optional<DiskIndex> index_;
    bool asMap_ = false;
    QList<FolderNode> trail_;
    QHBoxLayout* crumbs_;
    ElidedText* size_;
    QStackedWidget* level_;
    QWidget* busy_;
    EmptyState* empty_;
    QWidget* map_;
    Treemap* treemap_;
    ScrollColumn* list_;
    std::optional<QList<FolderNode>> listed_; // the nodes the list shows now
};
