#pragma once

#include <QSlider>

// A horizontal slider in the platform's look: a thin track filled with the accent colour up to a
// round white knob, which shows as clearly at the first stop as at the last.
class KitSlider : public QSlider {
    Q_OBJECT
public:
    explicit KitSlider(QWidget* parent = nullptr);

    // The words the screen shows for the current position ("50 MB"), which a screen reader
    // reads as the slider's value.
    QString valueText() const { return valueText_; }
    void setValueText(const QString& text) { valueText_ = text; }

private:
    QString valueText_;
};
