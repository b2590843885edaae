#pragma once

#include "engine/disk/LargeFile.h"
#include "ui/components/ListRow.h"

class CheckBox;
class DiskStore;

// One file of the Large Files list: its tick, name, folder, date and size. Clicking the row
// ticks or unticks it; the magnifying glass shown under the pointer reveals the file.
class LargeFileRow : public ListRow {
    Q_OBJECT
public:
    LargeFileRow(DiskStore& disk, const LargeFile& file, QWidget* parent = nullptr);

    // Follows the store's selection.
    void refresh();

private:
    DiskStore& disk_;
    LargeFile file_;
    CheckBox* check_;
};
