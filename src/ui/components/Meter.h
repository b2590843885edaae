#pragma once

#include <QColor>
#include <QWidget>

class Transition;

// A horizontal gauge of one fraction: a capsule bar over a capsule track, as wide as offered
// and `height` high. A change of value eases the bar to its new width over 0.4 s.
class Meter : public QWidget {
    Q_OBJECT
public:
    Meter(double value, const QColor& color, qreal height, QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_;
    double previous_;
    QColor color_;
    qreal height_;
    Transition* transition_;
};
