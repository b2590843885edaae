#pragma once

#include "engine/disk/DiskIndex.h"
#include "ui/components/ListRow.h"

#include <functional>

// One folder or file of the folder browser's list: its name, file count, a meter against the
// largest of its level and its bytes. Clicking the row opens it.
class FolderRow : public ListRow {
    Q_OBJECT
public:
    // `largest`: the bytes that fill the meter.
    FolderRow(const FolderNode& node, qint64 largest, std::function<void(const FolderNode&)> open,
              QWidget* parent = nullptr);

    const FolderNode& node() const { return node_; }

private:
    FolderNode node_;
};
