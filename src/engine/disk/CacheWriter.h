#pragma once

#include "engine/common/SerialQueue.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// Writes and deletes one cache file off the main thread, one request at a time and in the
// order asked, skipping requests that a newer one has made pointless. So an older write can
// never land after a newer one, and a write still running when the file is deleted cannot
// bring it back.
class CacheWriter {
public:
    explicit CacheWriter(QString path);
    ~CacheWriter();

    // `contents` runs on the worker; its bytes replace the file atomically. Errors are dropped
    // and leave the previous file intact.
    void write(std::function<QByteArray()> contents);
    void remove();
    // Waits until every request so far has been carried out or skipped.
    void waitForIdle();

    const QString& path() const { return path_; }

private:
    void enqueue(std::function<void()> job);

    QString path_;
    Background::SerialQueue queue_;
    std::atomic<quint64> latest_ {0};
};
