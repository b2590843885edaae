#pragma once

#include "engine/common/FileActions.h"
#include "engine/disk/Duplicates.h"
#include "stores/Publishes.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

// The duplicate files of Downloads and Desktop: the groups of the last search as later moves to
// the Trash shrink them, and the copies ticked for the Trash. Nothing is saved: every launch
// starts empty. Lives on the main thread; `changed()` follows every assignment of a field.
class DuplicatesStore : public QObject, public Publishes<DuplicatesStore> {
    Q_OBJECT
public:
    explicit DuplicatesStore(QObject* parent = nullptr);

    const QList<DuplicateGroup>& dupGroups() const { return dupGroups_; }
    bool dupScanning() const { return dupScanning_; }
    bool dupScanned() const { return dupScanned_; }
    const QSet<QString>& selectedDups() const { return selectedDups_; }
    void toggleDup(const QString& path);
    qint64 selectedDupBytes() const;

    // Starts a search unless one runs; every copy but each group's first comes back ticked.
    void scanDuplicates();
    // Moves the ticked copies to the Trash, each only while the group still keeps a copy.
    void trashSelectedDups();

    // What the last move to the Trash did: the copies moved and their bytes, and those left where
    // they were (the log names each).
    struct TrashResult {
        qsizetype moved = 0;
        qint64 bytes = 0;
        qsizetype failed = 0;
    };
    bool dupTrashing() const { return dupTrashing_; }
    const TrashResult& lastDupTrash() const { return lastDupTrash_; }

signals:
    void changed();

private:
    QCoro::Task<> runDuplicateSearch();
    QCoro::Task<> runDuplicateTrash(QList<FileActions::Item> items);

    QList<DuplicateGroup> dupGroups_;
    bool dupScanning_ = false;
    bool dupScanned_ = false;
    bool dupTrashing_ = false;
    TrashResult lastDupTrash_;
    QSet<QString> selectedDups_;
};
