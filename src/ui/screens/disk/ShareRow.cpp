/*
 * Lays out a row whose parts are made once in the constructor and filled by `setShare`. The
 * constructor runs `setShare` too, so the first showing and later updates take the same path, and
 * a caller can change a share without building a new row. The swatch fills one shape and repaints
 * when its colour is set.
 */
#include "ui/screens/disk/ShareRow.h"

#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/KitText.h"
#include "ui/components/Meter.h"
#include "ui/components/kit/KitRows.h"
#include "ui/screens/disk/DiskDisplay.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kHeight = 50;
// The meter and bytes have the same widths as in FolderRow. Fixed widths keep the columns in line
// from row to row, whatever the numbers.
constexpr int kMeterWidth = 150;
constexpr int kBytesWidth = 92;
constexpr int kPercentWidth = 42;

} // namespace

// The parts start without a parent; the layouts hand them to this row, which then owns them.
// `bytes_` and `percent_` start empty because `setShare` formats their text.
ShareRow::ShareRow(const QColor& color, const QString& title, const QString& detail, qint64 bytes, double fraction,
                   QWidget* parent)
    : QWidget(parent)
    , swatch_(new Swatch(color, 12, 4))
    , title_(new KitText(title, Font::system(14.5, QFont::Medium), Theme::textPrimary))
    , detail_(new KitText(detail, Font::system(12.5), Theme::textSecondary))
    , meter_(new Meter(fraction, color, 4))
    , bytes_(new ElidedText({}, Font::system(14.5, QFont::DemiBold), Theme::textPrimary, Qt::ElideRight))
    , percent_(new ElidedText({}, Font::system(13), Theme::textSecondary, Qt::ElideRight))
{
    Kit::markRow(this, title);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(detail_);

    meter_->setFixedWidth(kMeterWidth);
    bytes_->setFixedWidth(kBytesWidth);
    bytes_->setAlignment(Qt::AlignRight);
    percent_->setFixedWidth(kPercentWidth);
    percent_->setAlignment(Qt::AlignRight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(14);
    row->addWidget(swatch_);
    row->addLayout(texts);
    row->addSpacerItem(flexibleSpace(8, 14));
    row->addWidget(meter_);
    row->addWidget(bytes_);
    row->addWidget(percent_);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setShare(color, title, detail, bytes, fraction);
}

// `fraction` feeds both the meter and the percentage and is not derived from `bytes`, so the
// caller must pass two values that agree.
void ShareRow::setShare(const QColor& color, const QString& title, const QString& detail, qint64 bytes, double fraction)
{
    swatch_->setColor(color);
    title_->setText(title);
    detail_->setText(detail);
    meter_->setColor(color);
    meter_->setValue(fraction);
    bytes_->setText(Format::bytes(bytes));
    percent_->setText(DiskDisplay::percentText(fraction));
}

Swatch::Swatch(const QColor& color, qreal side, qreal radius, QWidget* parent)
    : QWidget(parent)
    , color_(color)
    , radius_(radius)
{
    // The side is cut to whole pixels: 12.5 would give 12.
    setFixedSize(int(side), int(side));
}

void Swatch::setColor(const QColor& color)
{
    color_ = color;
    // Changing the field draws nothing by itself; this asks for a new paint.
    update();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Kit::roundedRect(QRectF(rect()), radius_), color_);
}
