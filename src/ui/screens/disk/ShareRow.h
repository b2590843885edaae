#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class ElidedText;
class KitText;
class Meter;
class Swatch;

// One row of the overview's categories and of the file-types list: a colour swatch, a title
// over a detail line, a meter of the share, its bytes and its percentage.
class ShareRow : public QWidget {
    Q_OBJECT
public:
    ShareRow(const QColor& color, const QString& title, const QString& detail, qint64 bytes, double fraction,
             QWidget* parent = nullptr);

    void setShare(const QColor& color, const QString& title, const QString& detail, qint64 bytes, double fraction);

private:
    Swatch* swatch_;
    KitText* title_;
    KitText* detail_;
    Meter* meter_;
    ElidedText* bytes_;
    ElidedText* percent_;
};

// A small rounded square of one colour.
class Swatch : public QWidget {
    Q_OBJECT
public:
    Swatch(const QColor& color, qreal side, qreal radius, QWidget* parent = nullptr);

    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    qreal radius_;
};
