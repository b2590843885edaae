#pragma once

#include "ui/components/kit/KitGeometry.h"

#include <QColor>
#include <QWidget>

#include <optional>

class Transition;

// A horizontal gauge of one fraction: a capsule bar over a capsule track, as wide as offered
// and `height` high. A change of value eases the bar to its new width over 0.4 s, in 15 steps a
// second, once the bar would move by a device pixel or more from where it was last drawn: a
// change too small to see is held back until later changes add up to one that shows. A meter
// not drawn yet shows its value at once.
class Meter : public QWidget {
    Q_OBJECT
public:
    Meter(double value, const QColor& color, qreal height, QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // Whether the bar is easing towards a new value.
    bool isMoving() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bar at `progress` of the easing from `previous_` to `shown_`, at the current width.
    KitGeometry::MeterBar barAt(qreal progress) const;
    // Whether `bar` would look different from the bar last drawn.
    bool differsFromDrawn(const KitGeometry::MeterBar& bar) const;

    double value_;
    double shown_; // the value the bar eases to: the last change large enough to see
    double previous_; // the value the easing starts from
    std::optional<KitGeometry::MeterBar> drawn_;
    qreal drawnScale_ = 1;
    QColor color_;
    qreal height_;
    Transition* transition_;
};
