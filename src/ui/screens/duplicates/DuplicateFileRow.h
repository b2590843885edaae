#pragma once

#include "engine/disk/LargeFile.h"
#include "ui/components/HoverButton.h"

class AppState;
class CheckBox;

// One copy in a duplicate group: its tick, path, the "newest" badge for the copy kept by
// default, date and size, and a magnifying glass that reveals it. Clicking the row ticks or
// unticks the copy.
class DuplicateFileRow : public HoverButton {
    Q_OBJECT
public:
    DuplicateFileRow(AppState& state, const LargeFile& file, bool isKeeper, QWidget* parent = nullptr);

    // Follows the state's ticks.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& state_;
    LargeFile file_;
    CheckBox* check_;
};
