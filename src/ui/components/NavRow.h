#pragma once

#include "ui/components/HoverButton.h"
#include "ui/components/kit/DrawnWords.h"

#include <QColor>
#include <QFont>
#include <QString>

// A full-width row that leads elsewhere: symbol, title over subtitle, a value and a chevron.
// The whole row takes clicks; it lightens while hovered and has no disabled look.
class NavRow : public HoverButton, public DrawnWords {
    Q_OBJECT
    Q_INTERFACES(DrawnWords)
public:
    // With `fill` the row stretches to the height offered, its content centred.
    NavRow(const QString& icon, const QColor& color, const QString& title, const QString& subtitle,
           const QString& value, bool fill = false, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setValue(const QString& value);
    // The title, the subtitle below it, then the value at the far end.
    QStringList drawnWords() const override { return {text(), subtitle_, value_}; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The room left of the spacer: what the value and chevron leave of the width.
    qreal fixedWidth() const;

    QString icon_;
    QColor color_;
    QString subtitle_;
    QString value_;
    QFont titleFont_;
    QFont subtitleFont_;
    QFont valueFont_;
};
