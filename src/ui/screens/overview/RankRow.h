#pragma once

#include <QColor>
#include <QWidget>

class ElidedText;
class Meter;

// One row of a ranked list: a coloured dot, the name (cut in the middle when too long, so a
// file's extension stays visible), a bar of its share of the list's largest entry, and the size.
class RankRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 34;

    RankRow(const QColor& color, const QString& title, qint64 bytes, double share, QWidget* parent = nullptr);
    void setRow(const QColor& color, const QString& title, qint64 bytes, double share);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    ElidedText* title_;
    Meter* meter_;
    ElidedText* size_;
};
