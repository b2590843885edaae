#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

// The AI tools' state. Created empty, with the date of the last AI disk scan from the user
// defaults; the scan and the live sampling arrive with the AI screen.
class AIStore : public QObject {
    Q_OBJECT
public:
    explicit AIStore(QObject* parent = nullptr);

    bool diskScanned() const { return diskScanned_; }
    bool diskScanning() const { return diskScanning_; }
    std::optional<QDateTime> diskScannedAt() const { return diskScannedAt_; }

signals:
    void changed();

private:
    bool diskScanned_ = false;
    bool diskScanning_ = false;
    std::optional<QDateTime> diskScannedAt_;
};
