#pragma once

#include "engine/disk/LargeFile.h"
#include "ui/components/HoverButton.h"

class CheckBox;
class DuplicatesStore;

// One copy in a duplicate group: its tick, path, the "newest" badge for the copy kept by
// default, date and size, and a magnifying glass that reveals it. Clicking the row ticks or
// unticks the copy.
class DuplicateFileRow : public HoverButton {
    Q_OBJECT
public:
    DuplicateFileRow(DuplicatesStore& duplicates, const LargeFile& file, bool isKeeper, QWidget* parent = nullptr);

    // Follows the store's ticks.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DuplicatesStore& duplicates_;
    LargeFile file_;
    CheckBox* check_;
};
