/*
 * Gives each write or removal a ticket and queues it on one thread; a request whose ticket is no
 * longer the latest when its turn comes is dropped. With tickets 1, 2 and 3 queued before the
 * first starts, only 3 is carried out.
 */
#include "engine/disk/CacheWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

CacheWriter::CacheWriter(QString path)
    : path_(std::move(path))
    , queue_(QStringLiteral("cache file"))
{
}

CacheWriter::~CacheWriter()
{
    // Queued steps use `latest_`, which is destroyed before `queue_`, so they must end here.
    queue_.waitForIdle();
}

void CacheWriter::enqueue(std::function<void()> job)
{
    const quint64 ticket = ++latest_;
    queue_.run([this, ticket, job = std::move(job)] {
        // Only the newest request decides what the file holds.
        if (ticket == latest_.load())
            job();
    });
}

void CacheWriter::write(std::function<QByteArray()> contents)
{
    enqueue([this, contents = std::move(contents)] {
        const QByteArray bytes = contents();
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QSaveFile file(path_);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
    });
}

void CacheWriter::remove()
{
    enqueue([this] { QFile::remove(path_); });
}

void CacheWriter::waitForIdle()
{
    queue_.waitForIdle();
}
