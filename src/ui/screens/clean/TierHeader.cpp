/*
 * Builds the heading of one risk tier and keeps its mark and total in step with the state. A click
 * asks the state to toggle the whole tier and changes nothing in the row itself, so the new mark
 * appears with the next refresh(), which whoever owns the heading has to call.
 */
#include "ui/screens/clean/TierHeader.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/CheckBox.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/screens/clean/CleanDisplay.h"

#include <QHBoxLayout>
#include <QPainter>

TierHeader::TierHeader(AppState& state, RiskTier tier, QWidget* parent)
    : QAbstractButton(parent)
    , state_(state)
    , tier_(tier)
    , check_(new CheckBox)
    , total_(new KitText({}, Font::system(15, QFont::Bold), Theme::textPrimary))
{
    const CleanDisplay::TierLook look = CleanDisplay::tierLook(tier);
    auto* title = new KitText(look.title, Font::system(15, QFont::Bold), Theme::textPrimary);
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* blurb = new KitText(look.blurb, Font::system(13), Theme::textSecondary);
    // The blurb gives way first when the row is narrow.
    blurb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(12);
    row->addWidget(check_);
    row->addWidget(new IconTile(look.symbol, look.color, 30));
    row->addWidget(title);
    row->addWidget(blurb, 1);
    row->addWidget(total_);

    // Nothing here paints this text, as the visible title is its own widget; it gives the button a
    // name for assistive tools.
    setText(look.title);
    setFixedHeight(56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { state_.toggle(tier_); });
    refresh();
}

void TierHeader::refresh()
{
    const QList<CleanupTask> tasks = state_.tasks(tier_);
    check_->setMark(CleanDisplay::tierMark(tasks, state_.sizes(), state_.selected()));
    total_->setText(CleanDisplay::tierTotal(state_.hasScanned(), state_.totalJunk(tier_)));
}

void TierHeader::paintEvent(QPaintEvent*)
{
    // Replaces the button's own drawing with a plain background; the child widgets paint
    // themselves on top.
    QPainter(this).fillRect(rect(), Theme::raised);
}
