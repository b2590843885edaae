#pragma once

#include <QSlider>

// A horizontal slider in the platform's look: a thin track filled with the accent colour up to a
// round white knob, which shows as clearly at the first stop as at the last.
class KitSlider : public QSlider {
    Q_OBJECT
public:
    explicit KitSlider(QWidget* parent = nullptr);
};
