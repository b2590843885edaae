#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/components/kit/DrawnWords.h"

// A colour swatch, a label and its value: the key to one part of a stacked bar. Always at its
// natural size.
class LegendItem : public QWidget, public DrawnWords {
    Q_OBJECT
    Q_INTERFACES(DrawnWords)
public:
    LegendItem(const QColor& color, const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QStringList drawnWords() const override { return {label_, value_}; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QString label_;
    QString value_;
    QFont labelFont_;
    QFont valueFont_;
};
