/*
 * Styles a horizontal QSlider with a style sheet, into which the accent colour is written once, at
 * construction.
 */
#include "ui/components/KitSlider.h"

#include "ui/Theme.h"

namespace {

QString sliderStyle()
{
    // The negative margins let the 16px knob overhang the 4px groove evenly: 4 + 2 × 6 = 16.
    return QStringLiteral(R"(
QSlider { min-height: 22px; }
QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: rgba(255, 255, 255, 41); }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: %1; }
QSlider::handle:horizontal { width: 16px; height: 16px; margin: -6px 0; border-radius: 8px; background: white;
                             border: 1px solid rgba(0, 0, 0, 64); }
)")
        .arg(Theme::accent.name());
}

} // namespace

KitSlider::KitSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setStyleSheet(sliderStyle());
    setCursor(Qt::PointingHandCursor);
}
