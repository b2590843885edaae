#include "ui/shell/Logo.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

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
    // The picture installed for the desktop's application menu, so the window, the tray and
    // the menu all show the same icon.
    return QIcon(QStringLiteral(":/com.vantrell.brimwick.png"));
}

void Logo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, kSide, kSide));
}
