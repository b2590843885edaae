#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One line of text that is shortened where `mode` says when it does not fit: in the middle for
// paths, whose two ends tell the most. Takes no clicks, so the row around it gets them.
class ElidedText : public QWidget {
    Q_OBJECT
public:
    ElidedText(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode,
               QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    Qt::TextElideMode mode_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};
