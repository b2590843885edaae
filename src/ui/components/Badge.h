#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/components/kit/DrawnWords.h"

// A small coloured tag: upper-case text (and an optional symbol) on a tinted capsule. It always
// keeps its natural size.
class Badge : public QWidget, public DrawnWords {
    Q_OBJECT
    Q_INTERFACES(DrawnWords)
public:
    Badge(const QString& text, const QColor& color, const QString& icon = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setColor(const QColor& color);
    QString shownText() const { return text_; }
    // Told as written: a reader spells out words in capitals.
    QStringList drawnWords() const override { return {words_}; }

    // The colours a badge of `color` is drawn in: the tinted capsule, translucent over whatever
    // lies beneath, and its text and symbol.
    struct Look {
        QColor capsule;
        QColor text;
    };
    static Look look(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString words_;
    QString text_;
    QColor color_;
    QString icon_;
    QFont font_;
};
