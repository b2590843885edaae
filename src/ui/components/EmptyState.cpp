/*
 * Stacks the tile, the texts and an optional button in one column, each centred across it.
 * Everything is built once in the constructor and has no setters, so a different message needs a
 * new widget.
 */
#include "ui/components/EmptyState.h"

#include "ui/Theme.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"

#include <QVBoxLayout>

namespace {

constexpr int kMessageWidth = 380;

} // namespace

EmptyState::EmptyState(const QString& icon, const QString& title, const QString& message,
                       const std::optional<QString>& actionTitle, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new IconTile(icon, Theme::gray, 52), 0, Qt::AlignHCenter);

    auto* titleText = new KitText(title, Font::system(16, QFont::DemiBold), Theme::textPrimary);
    titleText->setWrapping();
    titleText->setCentered(true);
    column->addWidget(titleText, 0, Qt::AlignHCenter);

    auto* messageText = new KitText(message, Font::system(13), Theme::textSecondary);
    messageText->setWrapping();
    messageText->setCentered(true);
    // Past this width the message wraps onto further lines instead of stretching across a wide
    // screen.
    messageText->setMaximumWidth(kMessageWidth);
    column->addWidget(messageText, 0, Qt::AlignHCenter);

    if (actionTitle && action) {
        column->addSpacing(4);
        auto* button = new KitButton(*actionTitle, {}, KitButton::Kind::primary);
        // The lambda owns the action, so it lives as long as the connection, which ends with this
        // widget or the button.
        connect(button, &KitButton::clicked, this, [action = std::move(action)] { action(); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    // Equal to the stretch at the top, so spare height is split evenly and the content stays in
    // the middle.
    column->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}
