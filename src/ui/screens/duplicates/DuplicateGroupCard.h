#pragma once

#include "engine/disk/Duplicates.h"

#include <QList>
#include <QWidget>

class AppState;
class DuplicateFileRow;

// One group of identical files: its name, how many copies and how much they waste, and a row
// per copy, the first (newest) marked as such.
class DuplicateGroupCard : public QWidget {
    Q_OBJECT
public:
    DuplicateGroupCard(AppState& state, const DuplicateGroup& group, QWidget* parent = nullptr);

    // Follows the state's ticks.
    void refresh();

private:
    QList<DuplicateFileRow*> rows_;
};
