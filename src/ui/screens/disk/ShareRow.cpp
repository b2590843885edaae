#include "ui/screens/disk/ShareRow.h"

#include "engine/Format.h"
#include "ui/Theme.h"
#include "ui/components/KitPaint.h"
#include "ui/components/KitText.h"
#include "ui/components/Meter.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kHeight = 50;
constexpr int kMeterWidth = 150;
constexpr int kBytesWidth = 92;
constexpr int kPercentWidth = 42;

} // namespace

ShareRow::ShareRow(const QColor& color, const QString& title, const QString& detail, qint64 bytes,
                   double fraction, QWidget* parent)
    : QWidget(parent)
    , m_swatch(new Swatch(color, 12, 4))
    , m_title(new KitText(title, Font::system(14.5, QFont::Medium), Theme::textPrimary))
    , m_detail(new KitText(detail, Font::system(12.5), Theme::textSecondary))
    , m_meter(new Meter(fraction, color, 4))
    , m_bytes(new ElidedText({}, Font::system(14.5, QFont::DemiBold), Theme::textPrimary, Qt::ElideRight))
    , m_percent(new ElidedText({}, Font::system(13), Theme::textSecondary, Qt::ElideRight))
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);

    m_meter->setFixedWidth(kMeterWidth);
    m_bytes->setFixedWidth(kBytesWidth);
    m_bytes->setAlignment(Qt::AlignRight);
    m_percent->setFixedWidth(kPercentWidth);
    m_percent->setAlignment(Qt::AlignRight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(14);
    row->addWidget(m_swatch);
    row->addLayout(texts);
    row->addSpacerItem(flexibleSpace(8, 14));
    row->addWidget(m_meter);
    row->addWidget(m_bytes);
    row->addWidget(m_percent);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setShare(color, title, detail, bytes, fraction);
}

void ShareRow::setShare(const QColor& color, const QString& title, const QString& detail, qint64 bytes,
                        double fraction)
{
    m_swatch->setColor(color);
    m_title->setText(title);
    m_detail->setText(detail);
    m_meter->setColor(color);
    m_meter->setValue(fraction);
    m_bytes->setText(Format::bytes(bytes));
    m_percent->setText(percentText(fraction));
}

QString ShareRow::percentText(double fraction)
{
    if (fraction > 0 && fraction < 0.005)
        return QStringLiteral("<1%");
    return Format::percent(fraction);
}

Swatch::Swatch(const QColor& color, qreal side, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_radius(radius)
{
    setFixedSize(int(side), int(side));
}

void Swatch::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Kit::roundedRect(QRectF(rect()), m_radius), m_color);
}
