#pragma once

#include "engine/monitor/SystemProbe.h"

#include <QWidget>

class FigureText;
class KitText;
class Meter;
class QStackedWidget;
class QLabel;

// The three columns of the process table, shared by its header and its rows: the name takes
// the width left, CPU 170 points, memory 190.
class ProcessColumns : public QWidget {
    Q_OBJECT
public:
    ProcessColumns(QWidget* name, QWidget* cpu, QWidget* memory, QWidget* parent = nullptr);
};

// One bar cell: a 92-point meter and its figure.
class ProcessBar : public QWidget {
    Q_OBJECT
public:
    explicit ProcessBar(QWidget* parent = nullptr);

    void set(double fraction, const QColor& color, const QString& text);
    double fraction() const;
    QColor color() const;

private:
    Meter* meter_;
    FigureText* text_;
};

// One process group: its icon and name, a CPU bar and a memory bar.
class ProcessRow : public ProcessColumns {
    Q_OBJECT
public:
    static constexpr int rowHeight = 38;

    explicit ProcessRow(QWidget* parent = nullptr);

    void set(const SystemProbe::ProcessGroup& row, double cpuScale, double memoryScale);
    const ProcessBar& cpuBar() const { return *cpu_; }
    const ProcessBar& memoryBar() const { return *memory_; }

private:
    ProcessRow(QWidget* name, ProcessBar* cpu, ProcessBar* memory, QWidget* parent);

    QStackedWidget* icon_ = nullptr;
    QLabel* appIcon_ = nullptr;
    KitText* name_ = nullptr;
    KitText* count_ = nullptr;
    KitText* commandLine_ = nullptr;
    ProcessBar* cpu_;
    ProcessBar* memory_;
    QString shownIconPath_;
};
