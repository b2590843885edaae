/*
 * Shows how the disk divides into used space, junk by tier and free space, as a headline, a
 * stacked bar and a legend. The constructor builds the widgets empty and ends with refresh(),
 * which then runs on every change of the state and pushes its sizes into them. The static
 * functions hold the arithmetic apart from the widgets. The button cleans nothing itself: it
 * selects the safe tier and switches to the Clean tab.
 */
#include "ui/screens/overview/SpaceCard.h"

#include "app/AppState.h"
#include "engine/common/Format.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LegendItem.h"
#include "ui/components/Panel.h"
#include "ui/screens/overview/OverviewDisplay.h"
#include "ui/screens/overview/RollingBytes.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

double SpaceCard::freeFraction(qint64 freeSpace, qint64 totalSpace)
{
    // Avoids dividing by zero while no total is known; the disk then counts as wholly free.
    // Otherwise 50 of 200 gives 0.25.
    if (totalSpace < 1)
        return 1.0;
    return double(freeSpace) / double(totalSpace);
}

qint64 SpaceCard::used(qint64 usedSpace, qint64 junk)
{
    return usedSpace - junk;
}

QList<StackedBar::Segment> SpaceCard::segments(qint64 freeSpace, qint64 usedSpace,
                                               const std::array<qint64, 3>& tierBytes)
{
    const qint64 junk = tierBytes[0] + tierBytes[1] + tierBytes[2];
    QList<StackedBar::Segment> result;
    // Junk is part of the used space, so it is taken out here and added back tier by tier. With
    // 100 free, 300 used and tiers of 10, 20 and 30, the segments are 240, 10, 20, 30 and 100,
    // together the 400 of the disk. Junk of 320 against 300 used would give -20, which becomes 0.
    result.append({QStringLiteral("used"), Theme::accent, double(std::max<qint64>(0, used(usedSpace, junk)))});
    // tierBytes is indexed in the order of OverviewDisplay::tiers, as refresh() fills it.
    for (std::size_t i = 0; i < OverviewDisplay::tiers.size(); ++i) {
        const OverviewDisplay::TierLook look = OverviewDisplay::tierLook(OverviewDisplay::tiers[i]);
        result.append({look.barLabel, look.color, double(std::max<qint64>(0, tierBytes[i]))});
    }
    result.append({QStringLiteral("free"), Theme::track, double(std::max<qint64>(0, freeSpace))});
    return result;
}

SpaceCard::SpaceCard(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
{
    free_ = new RollingBytes;
    total_ = new KitText({}, Font::system(15), Theme::textSecondary);
    full_ = new Badge({}, Theme::red, QStringLiteral("exclamationmark.triangle"));
    // One line of text in two styles: the figure in bold, the words after it dimmer.
    clearable_ = new QWidget;
    clearAmount_ = new KitText({}, Font::system(15, QFont::Bold), Theme::textPrimary);
    auto* clearLine = new QHBoxLayout(clearable_);
    clearLine->setContentsMargins(0, 0, 0, 0);
    clearLine->setSpacing(0);
    clearLine->addWidget(clearAmount_);
    clearLine->addWidget(new KitText(OverviewDisplay::couldBeCleared, Font::system(15), Theme::textSecondary));
    cleanSafe_ = new KitButton(QStringLiteral("Clean the safe part"), QStringLiteral("bolt"), KitButton::Kind::gold);
    connect(cleanSafe_, &KitButton::clicked, this, [this] {
        // The tier is selected before the tab changes, so the Clean tab opens with the selection
        // made.
        state_.selectTier(RiskTier::safe);
        state_.setTab(AppTab::clean);
    });

    // "free of …" stands on the figure's baseline: both are bottom-aligned, and the smaller text
    // is lifted by what its line sits lower than the figure's.
    const auto lift = [](const QWidget& text) {
        // How far the baseline lies above the widget's bottom edge, for a line centred vertically
        // in it. With a hint of 40, a line height of 36 and an ascent of 28 that is 38 - 28 = 10.
        const QFontMetricsF metrics(text.font());
        return (text.sizeHint().height() + metrics.height()) / 2 - metrics.ascent();
    };
    auto* totalLine = new QVBoxLayout;
    // The bottom margin raises the smaller text by the difference: a lift of 10 for the figure and
    // 5 for this text gives a margin of 5.
    totalLine->setContentsMargins(0, 0, 0, qRound(lift(*free_) - lift(*total_)));
    totalLine->addWidget(total_);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(free_, 0, Qt::AlignBottom);
    header->addLayout(totalLine);
    header->setAlignment(totalLine, Qt::AlignBottom);
    header->addWidget(full_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(clearable_, 0, Qt::AlignVCenter);
    header->addWidget(cleanSafe_, 0, Qt::AlignVCenter);

    bar_ = new StackedBar({}, 16);

    auto* legend = new QHBoxLayout;
    legend->setSpacing(22);
    usedLegend_ = new LegendItem(Theme::accent, QStringLiteral("Used"), {});
    legend->addWidget(usedLegend_);
    for (std::size_t i = 0; i < OverviewDisplay::tiers.size(); ++i) {
        const OverviewDisplay::TierLook look = OverviewDisplay::tierLook(OverviewDisplay::tiers[i]);
        // Must be filled before refresh() runs, which sets a value on each of these by the same
        // index.
        tierLegends_[i] = new LegendItem(look.color, look.barLabel, {});
        legend->addWidget(tierLegends_[i]);
    }
    freeLegend_ = new LegendItem(Theme::track, QStringLiteral("Free"), {});
    legend->addWidget(freeLegend_);
    legend->addStretch(1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addLayout(header);
    column->addWidget(bar_);
    column->addLayout(legend);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(12, Theme::panel, content));
    // The height stays at what the content asks for, so a taller window gives its extra height to
    // other widgets.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(&state_, &AppState::changed, this, &SpaceCard::refresh);
    // Comes last because it uses every widget pointer set above.
    refresh();
}

void SpaceCard::refresh()
{
    const qint64 freeSpace = state_.freeSpace();
    const qint64 totalSpace = state_.totalSpace();
    const bool hasScanned = state_.hasScanned();
    std::array<qint64, 3> tierBytes {};
    for (std::size_t i = 0; i < OverviewDisplay::tiers.size(); ++i)
        tierBytes[i] = state_.totalJunk(OverviewDisplay::tiers[i]);
    const qint64 junk = state_.totalJunk();

    free_->setText(Format::bytes(freeSpace));
    total_->setText(QStringLiteral("free of ") + Format::bytes(totalSpace));
    // No value means there is nothing to warn about, and the badge is hidden.
    const std::optional<QString> full = OverviewDisplay::fullBadge(freeFraction(freeSpace, totalSpace));
    full_->setVisible(full.has_value());
    if (full)
        full_->setText(*full);

    // Before a scan there is no junk figure to offer, so the amount and the button are hidden
    // together.
    clearable_->setVisible(hasScanned);
    cleanSafe_->setVisible(hasScanned);
    clearAmount_->setText(Format::bytes(junk));
    // Disabled while the first tier holds nothing or the state is busy.
    cleanSafe_->setEnabled(tierBytes[0] != 0 && !state_.isBusy());

    bar_->setSegments(segments(freeSpace, state_.usedSpace(), tierBytes));
    usedLegend_->setValue(Format::bytes(used(state_.usedSpace(), junk)));
    for (std::size_t i = 0; i < OverviewDisplay::tiers.size(); ++i)
        tierLegends_[i]->setValue(OverviewDisplay::scanned(hasScanned, tierBytes[i]));
    freeLegend_->setValue(Format::bytes(freeSpace));
}
