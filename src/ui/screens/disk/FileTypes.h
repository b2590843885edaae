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

    // The groups holding bytes, largest first; equal sizes keep the groups' own order.
    static QList<FileGroup> groups(const DiskIndex& index);
    // The file count and the group's four largest extensions with their bytes.
    static QString detail(const DiskIndex& index, FileGroup group);

private:
    ScrollColumn* list_;
    std::array<ShareRow*, 11> rows_{}; // by the group's raw value, while listed
};
