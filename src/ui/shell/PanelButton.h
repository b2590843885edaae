#pragma once

#include "ui/components/HoverButton.h"

#include <QFont>

// A borderless button of the menu-bar panel: symbol and title on the left of a row as wide as
// the panel, all of which takes clicks. A disabled one is dimmed and ignores them.
class PanelButton : public HoverButton {
    Q_OBJECT
public:
    PanelButton(const QString& title, const QString& icon, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QFont titleFont_;
};
