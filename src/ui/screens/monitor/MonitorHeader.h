#pragma once

#include "stores/MonitorStore.h"
#include "ui/components/HoverButton.h"

#include <QWidget>

class Badge;

// The health grade as a badge: "Good" in green, "Fair" in amber, "Poor" in red.
class HealthBadge : public QWidget {
    Q_OBJECT
public:
    explicit HealthBadge(MonitorStore::Health health, QWidget* parent = nullptr);

    void setHealth(MonitorStore::Health health);
    QString shownText() const;

private:
    Badge* badge_;
};

// A square 34-point button showing one symbol on the card look, with a tooltip.
class IconButton : public HoverButton {
    Q_OBJECT
public:
    IconButton(const QString& icon, const QString& help, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
};

// The amber row under the tiles when the disk is nearly full, with a button that leads to the
// cleaning screen.
class LowDiskBanner : public QWidget {
    Q_OBJECT
public:
    explicit LowDiskBanner(QWidget* parent = nullptr);

signals:
    void scan();
};
