#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class AIStore;
class AppState;
class Badge;
class MonitorStore;
class NavRow;

// The Overview's AI card: AI data on disk and the tools it belongs to, AI apps in memory now,
// local AI servers, and the GPU load as its badge. Every control opens the AI screen. It starts
// nothing: the Overview asks for the live sample and the disk scan.
class AISummary : public QWidget {
    Q_OBJECT
public:
    // The texts of one row.
    struct Row {
        QString subtitle;
        QString value;
        bool operator==(const Row&) const = default;
    };

    AISummary(AppState& state, AIStore& ai, MonitorStore& monitor, QWidget* parent = nullptr);

    // The first three names joined by ", ", then " +" and the number of the others; `empty`
    // for no names.
    static QString names(const QStringList& names, const QString& empty);
    static Row diskRow(bool diskScanning, bool diskScanned, const QStringList& toolNames, qint64 diskBytes);
    static Row memoryRow(const QStringList& runningNames, qint64 memoryBytes);
    static Row serversRow(const QStringList& serverLabels);
    // "GPU" and the load, also at zero; nothing without a GPU figure.
    static std::optional<QString> gpuBadge(std::optional<double> gpu);

private:
    void refresh();

    AppState& state_;
    AIStore& ai_;
    MonitorStore& monitor_;
    Badge* gpu_;
    NavRow* disk_;
    NavRow* memory_;
    NavRow* servers_;
};
