#pragma once

#include "ui/components/Panel.h"

#include <QColor>
#include <QString>

#include <optional>

class KitText;
class Meter;

// A card with a caption, one large figure (with an optional meter beside it) and a detail.
class StatTile : public Panel {
    Q_OBJECT
public:
    StatTile(const QString& label, const QString& icon, const QColor& color, const QString& value,
             const QString& detail, std::optional<double> meter = std::nullopt, int detailLines = 2,
             QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setDetail(const QString& detail);
    // Only a tile built with a meter has one to set.
    void setMeter(double fraction);

    // Tiles side by side share a row equally, whatever their texts.
    QSize sizeHint() const override;

private:
    KitText* value_;
    KitText* detail_;
    Meter* meter_ = nullptr;
};
