/*
 * Declares the tiles as widgets that hold pointers to their parts and, except for the disk tile, a
 * reference to the store. Updates run through private refresh methods driven by the store's
 * signal, so the screen only has to create those tiles and place them.
 */
#pragma once

#include "ui/screens/monitor/Tile.h"

// Forward declarations are enough here, as the parts are held by pointer or reference; the source
// file includes the full types.
class Badge;
class BigValue;
class BusyLabel;
class Caption;
class History;
class KitButton;
class Meter;
class MonitorStore;

// The eight tiles of the Monitor screen. Each but the disk tile reads the store and follows
// it; the disk tile is given the home volume's space by the screen.

class CPUTile : public Tile {
    Q_OBJECT
public:
    explicit CPUTile(MonitorStore& monitor, QWidget* parent = nullptr);

private:
    void refresh();

    // Held by reference and read at every refresh, so the store has to outlive the tile.
    MonitorStore& monitor_;
    BigValue* value_;
    History* history_;
    Caption* caption_;
};

class GPUTile : public Tile {
    Q_OBJECT
public:
    explicit GPUTile(MonitorStore& monitor, QWidget* parent = nullptr);

private:
    void refresh();

    MonitorStore& monitor_;
    BigValue* value_;
    History* history_;
    Caption* caption_;
};

class MemoryTile : public Tile {
    Q_OBJECT
public:
    explicit MemoryTile(MonitorStore& monitor, QWidget* parent = nullptr);

private:
    void refresh();

    MonitorStore& monitor_;
    Badge* badge_;
    BigValue* value_;
    History* history_;
    Caption* caption_;
};

class DiskTile : public Tile {
    Q_OBJECT
public:
    explicit DiskTile(QWidget* parent = nullptr);

    // Takes byte counts. A total below 1 means unknown and raises no warning. The tile keeps
    // showing the last figures until the next call.
    void setSpace(qint64 free, qint64 total, qint64 used);

private:
    Badge* badge_;
    BigValue* value_;
    Meter* meter_;
    Caption* caption_;
};

class NetworkTile : public Tile {
    Q_OBJECT
public:
    explicit NetworkTile(MonitorStore& monitor, QWidget* parent = nullptr);

private:
    void refresh();

    MonitorStore& monitor_;
    BigValue* value_;
    History* history_;
    Caption* caption_;
};

class BatteryTile : public Tile {
    Q_OBJECT
public:
    explicit BatteryTile(MonitorStore& monitor, QWidget* parent = nullptr);

private:
    void refresh();

    MonitorStore& monitor_;
    BigValue* value_;
    // The frame around meter_, hidden as a whole when there is no battery.
    QWidget* meterFrame_;
    Meter* meter_;
    Caption* caption_;
};

class UptimeTile : public Tile {
    Q_OBJECT
public:
    explicit UptimeTile(MonitorStore& monitor, QWidget* parent = nullptr);

private:
    void refresh();

    MonitorStore& monitor_;
    BigValue* value_;
    Caption* caption_;
};

class SpeedTestTile : public Tile {
    Q_OBJECT
public:
    explicit SpeedTestTile(MonitorStore& monitor, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    MonitorStore& monitor_;
    BigValue* value_;
    // Held as a plain widget, since after construction it is only shown and hidden.
    QWidget* busy_;
    Caption* caption_;
    // Floats over the top right corner, outside the tile's content, which is why resizeEvent is
    // overridden.
    KitButton* run_;
};
