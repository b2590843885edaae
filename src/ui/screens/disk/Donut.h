#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A ring chart: one arc per slice, starting at the top and running clockwise, over a faint
// track, with a view of the caller's in the middle. It keeps a 1:1 shape within the space it
// is given.
class Donut : public QWidget {
    Q_OBJECT
public:
    struct Slice {
        QColor color;
        double value = 0;
    };
    // A part of the turn from `start` to `end`, both fractions of a whole turn.
    struct Arc {
        QColor color;
        double start = 0;
        double end = 0;
    };

    // `total` is the value of a whole turn.
    Donut(QWidget* center, QWidget* parent = nullptr);

    void setSlices(const QList<Slice>& slices, double total);

    // The arcs of the slices above 0, in order; a turn is the larger of 1 and `total`. An arc
    // ends at most at the top (1); once the slices pass a whole turn, later arcs are empty.
    static QList<Arc> arcs(const QList<Slice>& slices, double total);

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
    QList<Slice> slices_;
    double total_ = 1;
};
