#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// One capsule bar split into coloured parts in proportion to their values, 2 points apart.
class StackedBar : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString id; // distinct among the segments of one bar
        QColor color;
        double value; // any unit: fractions or byte counts
    };

    StackedBar(const QList<Segment>& segments, qreal height, QWidget* parent = nullptr);

    void setSegments(const QList<Segment>& segments);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Segment> segments_;
    qreal height_;
};
