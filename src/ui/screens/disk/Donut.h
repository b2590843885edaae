#pragma once

#include "ui/screens/disk/DiskDisplay.h"

#include <QList>
#include <QWidget>

// A ring chart: one arc per slice, starting at the top and running clockwise, over a faint
// track, with a view of the caller's in the middle. It keeps a 1:1 shape within the space it
// is given.
class Donut : public QWidget {
    Q_OBJECT
public:
    // `total` is the value of a whole turn.
    Donut(QWidget* center, QWidget* parent = nullptr);

    void setSlices(const QList<DiskDisplay::Slice>& slices, double total);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF square() const;
    void placeCenter();

    QWidget* center_;
    QList<DiskDisplay::Slice> slices_;
    double total_ = 1;
};
