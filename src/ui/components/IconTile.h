#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A tinted rounded square of side `size` holding a symbol in the full colour.
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(const QString& symbol, const QColor& color, qreal size, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor color_;
    qreal size_;
};
