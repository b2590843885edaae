/*
 * Lays out one list row and paints its dot by hand, while child widgets draw the name, bar and
 * size. setRow() refills an existing row in place, so a list can change its entries without
 * building new widgets.
 */
#include "ui/screens/overview/RankRow.h"

#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/ElidedText.h"
#include "ui/components/Meter.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kSide = 18;
constexpr int kDot = 8;
constexpr int kSpacing = 10;

} // namespace

RankRow::RankRow(const QColor& color, const QString& title, qint64 bytes, double share, QWidget* parent)
    : QWidget(parent)
    , color_(color)
{
    title_ = new ElidedText(title, Font::system(13.5, QFont::Medium), Theme::textPrimary, Qt::ElideMiddle);
    meter_ = new Meter(share, color, 4);
    meter_->setFixedWidth(70);
    size_
        = new ElidedText(Format::bytes(bytes), Font::system(13, QFont::DemiBold), Theme::textSecondary, Qt::ElideRight);
    size_->setAlignment(Qt::AlignRight);
    size_->setFixedWidth(78);

    // The left margin comes to 18 + 8 + 10 = 36, so the name starts one spacing after the dot.
    auto* row = new QHBoxLayout(this);
    // The dot is painted in the room the left margin keeps for it.
    row->setContentsMargins(kSide + kDot + kSpacing, 0, kSide, 0);
    row->setSpacing(kSpacing);
    row->addWidget(title_, 1);
    row->addWidget(meter_, 0, Qt::AlignVCenter);
    row->addWidget(size_);
    // This is the class's constant of 34, which hides QWidget::height() here and in paintEvent().
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RankRow::setRow(const QColor& color, const QString& title, qint64 bytes, double share)
{
    color_ = color;
    title_->setText(title);
    meter_->setColor(color);
    meter_->setValue(share);
    size_->setText(Format::bytes(bytes));
    // The children repaint themselves, but the dot belongs to this widget and would keep its old
    // colour without this.
    update();
}

void RankRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    // Centred in the row: (34 - 8) / 2 puts its top at 13.
    painter.drawEllipse(QRectF(kSide, (height - kDot) / 2.0, kDot, kDot));
}
