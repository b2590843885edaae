#pragma once

#include <QString>
#include <QWidget>

class Transition;

// The free space in large type. A new figure rolls in: the old digits move up and fade while
// the new ones rise from below, as a count going up does. It is as wide as its figure, and as
// the wider of the two only while they roll.
class RollingBytes : public QWidget {
    Q_OBJECT
public:
    explicit RollingBytes(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString previous_;
    Transition* transition_;
};
