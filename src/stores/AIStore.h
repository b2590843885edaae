#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <memory>
#include <optional>

class AILiveSampler;
struct AIDiskScan;
struct AILiveSample;

// The AI tools' state: what their data takes on disk and, sample by sample, which of them run
// and which local servers listen. Created with the date of the last AI disk scan from the user
// defaults. Lives on the main thread; the disk scan runs on the background pool, live samples
// on a thread of their own.
class AIStore : public QObject {
    Q_OBJECT
public:
    explicit AIStore(QObject* parent = nullptr);
    ~AIStore() override;

    bool diskScanned() const { return diskScanned_; }
    bool diskScanning() const { return diskScanning_; }
    std::optional<QDateTime> diskScannedAt() const { return diskScannedAt_; }
    // Every tool's items, bytes that several models share counted once.
    qint64 diskBytes() const { return diskBytes_; }
    // The tools found with data, largest first.
    const QStringList& diskToolNames() const { return diskToolNames_; }
    // Of the last live sample: the running tools, their memory and the AI servers listening.
    const QStringList& runningNames() const { return runningNames_; }
    qint64 memoryBytes() const { return memoryBytes_; }
    const QStringList& serverLabels() const { return serverLabels_; }
    bool sampling() const { return sampling_; }

    // Sizes the AI tools' data; ignored while a scan runs.
    void scanDisk();
    // Takes one live sample; ignored while one is in flight.
    void refreshLive();

signals:
    void changed();

private:
    void apply(const AIDiskScan& scan);
    void apply(const AILiveSample& sample);

    bool diskScanned_ = false;
    bool diskScanning_ = false;
    std::optional<QDateTime> diskScannedAt_;
    qint64 diskBytes_ = 0;
    QStringList diskToolNames_;
    QStringList runningNames_;
    qint64 memoryBytes_ = 0;
    QStringList serverLabels_;
    bool sampling_ = false;
    std::shared_ptr<AILiveSampler> sampler_; // used on the live thread only, one sample at a time
    QThreadPool livePool_;
};
