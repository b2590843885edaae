#pragma once

#include "ui/components/HoverButton.h"

#include <QString>

#include <functional>

class QMenu;

// A row's menu of actions behind an "ellipsis.circle.fill" button: each item a symbol and a
// title, in the order added.
class ActionMenu : public HoverButton {
    Q_OBJECT
public:
    explicit ActionMenu(QWidget* parent = nullptr);

    void addItem(const QString& title, const QString& icon, std::function<void()> action);
    void addDivider();
    QMenu* menu() const { return menu_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMenu* menu_;
};
