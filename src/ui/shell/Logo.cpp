#include "ui/shell/Logo.h"

#include "ui/Theme.h"
#include "ui/components/KitPaint.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr qreal kSide = 26;
constexpr qreal kRadius = 7;
constexpr qreal kSymbolSize = 13;
constexpr int kRoomAfter = 10;
const QString kSymbol = QStringLiteral("bubbles.and.sparkles.fill");

} // namespace

Logo::Logo(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(int(kSide) + kRoomAfter, int(kSide));
}

void Logo::paint(QPainter& painter, const QRectF& square)
{
    const qreal scale = square.width() / kSide;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Kit::roundedRect(square, kRadius * scale), Theme::accent);
    Kit::drawSymbol(painter, kSymbol, square.center(), kSymbolSize * scale, QFont::Bold, Qt::white);
    painter.restore();
}

QIcon Logo::icon()
{
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void Logo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, kSide, kSide));
}
