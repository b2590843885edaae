#pragma once

#include "ui/components/HoverButton.h"

#include <QFont>
#include <QString>

// A text-only button: accent-coloured while hovered or when `accent` is set, faint when
// disabled. Its whole content rectangle takes clicks.
class LinkButton : public HoverButton {
    Q_OBJECT
public:
    LinkButton(const QString& title, const QString& icon = {}, bool accent = false, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // The colour of icon and title in the current state.
    QColor contentColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    bool accent_;
    QFont titleFont_;
};
