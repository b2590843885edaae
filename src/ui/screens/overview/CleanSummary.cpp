/*
 * Builds the cleaning card once and from then on only rewrites its texts. The constructor makes
 * one row per entry of OverviewDisplay::tiers plus a single button, and refresh() fills total,
 * rows and button from the state, first at the end of construction and then on AppState::changed.
 * The card keeps no copy of the figures: the button's title and its click handler both ask
 * hasScanned() anew, so wording and action follow the same condition.
 */
#include "ui/screens/overview/CleanSummary.h"

#include "app/AppState.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/NavRow.h"
#include "ui/components/Rule.h"
#include "ui/screens/overview/OverviewDisplay.h"

#include <QVBoxLayout>

CleanSummary::CleanSummary(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // rows_ is declared with 3 slots while this loop runs to tiers.size(), so a further tier needs
    // both changed together.
    for (std::size_t i = 0; i < OverviewDisplay::tiers.size(); ++i) {
        const OverviewDisplay::TierLook look = OverviewDisplay::tierLook(OverviewDisplay::tiers[i]);
        rows_[i] = new NavRow(look.icon, look.color, look.rowTitle, look.subtitle, {}, true);
        connect(rows_[i], &NavRow::clicked, this, [this] { state_.setTab(AppTab::clean); });
        column->addWidget(rows_[i], 1);
        column->addWidget(new Rule);
    }
    button_ = new KitButton({}, {}, KitButton::Kind::primary, true);
    connect(button_, &KitButton::clicked, this, [this] {
        if (state_.hasScanned()) {
            state_.selectTier(RiskTier::safe);
            state_.setTab(AppTab::clean);
            return;
        }
        // A full scan is two separate jobs, the catalog scan and the disk measurement, so both are
        // started here.
        state_.startScan();
        state_.disk().measure();
    });
    auto* buttonBox = new QWidget;
    auto* buttonRow = new QVBoxLayout(buttonBox);
    buttonRow->setContentsMargins(14, 14, 14, 14);
    buttonRow->addWidget(button_);
    column->addWidget(buttonBox);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    total_ = new KitText({}, Font::system(15, QFont::Bold), Theme::textPrimary);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LabeledPanel(QStringLiteral("Clean"), QStringLiteral("sparkles"), true, content, total_));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(&state_, &AppState::changed, this, &CleanSummary::refresh);
    refresh();
}

void CleanSummary::refresh()
{
    const bool hasScanned = state_.hasScanned();
    total_->setText(OverviewDisplay::scanned(hasScanned, state_.totalJunk()));
    for (std::size_t i = 0; i < OverviewDisplay::tiers.size(); ++i) {
        const RiskTier tier = OverviewDisplay::tiers[i];
        const qsizetype found = OverviewDisplay::found(state_.tasks(tier), state_.sizes());
        // Before a scan the tier's description stands here, since a count would read as a result.
        rows_[i]->setSubtitle(hasScanned ? OverviewDisplay::places(found) : OverviewDisplay::tierLook(tier).subtitle);
        rows_[i]->setValue(OverviewDisplay::scanned(hasScanned, state_.totalJunk(tier)));
    }
    // Only the safe tier's bytes are named, because that is the tier the click selects; total_
    // covers all tiers.
    button_->setTitle(OverviewDisplay::reviewButtonTitle(hasScanned, state_.totalJunk(RiskTier::safe)));
    button_->setEnabled(!state_.isBusy());
}
