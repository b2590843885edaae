/*
 * Draws a small round-the-clock visible symbol button that opens a popup menu below itself. The
 * constructor creates and styles the menu once and ties it to the button's click; addItem and
 * addDivider then append to it in call order. Choosing an item runs the callback stored with it.
 */
#include "ui/components/ActionMenu.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QMenu>
#include <QPainter>

namespace {

constexpr qreal kSymbolSize = 16;
constexpr int kSide = 22;
constexpr int kItemSymbolSize = 16;

QString menuStyle()
{
    // The line colour is translucent, so it is written with its alpha, as #14ffffff; the plain
    // name() would drop the alpha and give solid white. Both uses of %2 receive it.
    return QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 5px; }"
                          "QMenu::item { color: %3; padding: 5px 18px 5px 8px; border-radius: 5px; }"
                          "QMenu::item:selected { background: %4; }"
                          "QMenu::separator { height: 1px; background: %2; margin: 4px 6px; }"
                          "QMenu::icon { padding-left: 6px; }")
        .arg(Theme::raised.name(), Theme::line.name(QColor::HexArgb), Theme::textPrimary.name(),
             Theme::accentFill().name());
}

// The symbol as a menu icon, drawn in the text colour.
QIcon symbolIcon(const QString& name)
{
    // The pixmap holds 32 by 32 device pixels at ratio 2, so the painter works in 16 by 16 units
    // and the symbol is centred at (8, 8). It stays sharp on dense screens.
    QPixmap pixmap(kItemSymbolSize * 2, kItemSymbolSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Kit::drawSymbol(painter, name, QPointF(kItemSymbolSize / 2.0, kItemSymbolSize / 2.0), 14, QFont::Normal,
                    Theme::textPrimary);
    return QIcon(pixmap);
}

} // namespace

ActionMenu::ActionMenu(QWidget* parent)
    : HoverButton(parent)
    , menu_(new QMenu(this))
{
    menu_->setStyleSheet(menuStyle());
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    // popup returns at once instead of waiting for a choice. The point is the button's lower left
    // corner in screen coordinates, 22 below its top.
    connect(this, &ActionMenu::clicked, this, [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
}

void ActionMenu::addItem(const QString& title, const QString& icon, std::function<void()> action)
{
    QAction* item = menu_->addAction(symbolIcon(icon), title);
    // The callback is moved into the connection and lives as long as it does. It is called without
    // a check, so it must not be empty.
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
}

void ActionMenu::addDivider()
{
    menu_->addSeparator();
}

QSize ActionMenu::sizeHint() const
{
    return QSize(kSide, kSide);
}

void ActionMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Kit::drawSymbol(painter, QStringLiteral("ellipsis.circle.fill"), QRectF(rect()).center(), kSymbolSize,
                    QFont::Normal, hovering() ? Theme::textPrimary : Theme::textSecondary);
}
