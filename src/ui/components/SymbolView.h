#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One symbol centred in a frame of `frameWidth` (its own size when 0) by its size.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& name, qreal size, QFont::Weight weight, const QColor& color, qreal frameWidth = 0,
               QWidget* parent = nullptr);

    void setSymbol(const QString& name);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    qreal size_;
    QFont::Weight weight_;
    QColor color_;
};
