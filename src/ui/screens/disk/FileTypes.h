#pragma once

#include "engine/disk/DiskIndex.h"

#include <QList>
#include <QWidget>

#include <array>

class ScrollColumn;
class ShareRow;

// The Disk screen's file-types mode: one row per group of file types that holds any bytes,
// largest first, with its file count and its largest extensions.
class FileTypes : public QWidget {
    Q_OBJECT
public:
    explicit FileTypes(QWidget* parent = nullptr);

    void setIndex(const DiskIndex& index);

private:
    ScrollColumn* list_;
    std::array<ShareRow*, 11> rows_ {}; // by the group's raw value, while listed
};
