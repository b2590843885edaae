#pragma once

#include "engine/disk/Duplicates.h"

#include <QList>
#include <QWidget>

class DuplicateFileRow;
class DuplicatesStore;

// One group of identical files: its name, how many copies and how much they waste, and a row
// per copy, the first (newest) marked as such.
class DuplicateGroupCard : public QWidget {
    Q_OBJECT
public:
    DuplicateGroupCard(DuplicatesStore& duplicates, const DuplicateGroup& group, QWidget* parent = nullptr);

    // Follows the store's ticks.
    void refresh();

private:
    QList<DuplicateFileRow*> rows_;
};
