/*
 * Builds the card's body once, caption above figure above detail, and hands it to the panel. Later
 * calls change only the texts or the meter's value in the widgets made here. The layout itself,
 * and whether there is a meter, stay as the constructor settled them.
 */
#include "ui/components/StatTile.h"

#include "ui/Theme.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/Meter.h"
#include "ui/components/SectionLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StatTile::StatTile(const QString& label, const QString& icon, const QColor& color, const QString& value,
                   const QString& detail, std::optional<double> meter, int detailLines, QWidget* parent)
    : Panel(12, Theme::panel, nullptr, parent)
    , value_(new KitText(value, Font::system(22, QFont::ExtraBold, true), Theme::textPrimary))
    , detail_(new KitText(detail, Font::system(13), Theme::textSecondary))
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(8);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(10);
    if (!icon.isEmpty())
        caption->addWidget(new IconTile(icon, color, 28));
    auto* sectionLabel = new SectionLabel(label);
    sectionLabel->setMinimumScale(0.8);
    caption->addWidget(sectionLabel, 1);
    column->addLayout(caption);

    auto* figure = new QHBoxLayout;
    figure->setSpacing(12);
    value_->setMinimumScale(0.7);
    figure->addWidget(value_);
    // Without a value meter_ stays null and setMeter does nothing; a stretch then takes the spare
    // width, so the figure keeps its place at the start of the row.
    if (meter) {
        meter_ = new Meter(*meter, color, 4);
        figure->addWidget(meter_, 1);
    } else {
        figure->addStretch(1);
    }
    column->addLayout(figure);

    detail_->setWrapping(detailLines);
    column->addWidget(detail_);
    // Takes up spare height, so the texts stay at the top of a tile made taller than they need.
    column->addStretch(1);

    setContent(body);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void StatTile::setValue(const QString& value)
{
    value_->setText(value);
}

void StatTile::setDetail(const QString& detail)
{
    detail_->setText(detail);
}

void StatTile::setMeter(double fraction)
{
    if (meter_)
        meter_->setValue(fraction);
}

QSize StatTile::sizeHint() const
{
    // Asks for no more than the minimum width and leaves the growing to the Expanding policy; the
    // height is still the panel's own hint.
    return QSize(minimumSizeHint().width(), Panel::sizeHint().height());
}
