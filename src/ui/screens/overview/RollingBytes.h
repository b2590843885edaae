#pragma once

#include <QString>
#include <QWidget>

#include "ui/components/kit/DrawnWords.h"

class Transition;

// The free space in large type. A new figure rolls in: the old digits move up and fade while
// the new ones rise from below, as a count going up does. It is as wide as its figure, and as
// the wider of the two only while they roll.
class RollingBytes : public QWidget, public DrawnWords {
    Q_OBJECT
    Q_INTERFACES(DrawnWords)
public:
    explicit RollingBytes(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The figure arriving, also while the old one rolls away.
    QStringList drawnWords() const override { return {text_}; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString previous_;
    Transition* transition_;
};
