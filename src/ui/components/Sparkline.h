#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

// A small history chart, oldest value first: a tinted area under a line, filling its widget.
class Sparkline : public QWidget {
    Q_OBJECT
public:
    Sparkline(const QList<double>& values, const QColor& color, std::optional<double> ceiling = std::nullopt,
              QWidget* parent = nullptr);

    void setValues(const QList<double>& values);
    void setCeiling(std::optional<double> ceiling);
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> values_;
    QColor color_;
    std::optional<double> ceiling_;
};
