#pragma once

#include "ui/components/Panel.h"

#include <QString>

// A card with a captioned header 50 points high (caption left, optional accessory right), a
// rule, and the content below. With `fill` it takes the height offered; otherwise its natural
// height.
class LabeledPanel : public Panel {
    Q_OBJECT
public:
    LabeledPanel(const QString& label, const QString& icon, bool fill, QWidget* content, QWidget* accessory = nullptr,
                 QWidget* parent = nullptr);
};
