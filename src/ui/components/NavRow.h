#pragma once

#include "ui/components/HoverButton.h"

#include <QColor>
#include <QFont>
#include <QString>

// A full-width row that leads elsewhere: symbol, title over subtitle, a value and a chevron.
// The whole row takes clicks; it lightens while hovered and has no disabled look.
class NavRow : public HoverButton {
    Q_OBJECT
public:
    // With `fill` the row stretches to the height offered, its content centred.
    NavRow(const QString& icon, const QColor& color, const QString& title, const QString& subtitle,
           const QString& value, bool fill = false, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setValue(const QString& value);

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
