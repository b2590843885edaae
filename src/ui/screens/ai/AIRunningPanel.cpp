/*
 * Shows the store's process groups as a filtered list with a count on each filter. A refresh reads
 * the groups, updates the counts, then shows either the rows or a message in their place. Choosing
 * a filter stores it and runs the same refresh, so both paths end in the same state. The
 * constructor leaves the list unfilled, so the owner has to call refresh() once after making the
 * panel.
 */
#include "ui/screens/ai/AIRunningPanel.h"

#include "stores/AIStore.h"
#include "ui/Theme.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/Segmented.h"
#include "ui/screens/ai/AIPieces.h"
#include "ui/screens/ai/AIRows.h"

#include <QVBoxLayout>

AIRunningPanel::AIRunningPanel(AIStore& ai, QWidget* parent)
    : QWidget(parent)
    , ai_(ai)
    , filterControl_(new Segmented({}, QVariant::fromValue(int(filter_))))
    , message_(new PanelMessage)
    , list_(new ScrollColumn)
{
    connect(filterControl_, &Segmented::selectionChanged, this, [this](const QVariant& value) {
        // The options carry the filter as an int, so the value has to be cast back to the
        // enumeration.
        filter_ = AIDisplay::RunningFilter(value.toInt());
        refresh();
    });
    auto* inner = new QWidget;
    auto* layout = AIPanels::column(inner);
    // The heading says what the list is; the filter beside it gives way first.
    auto* heading = new SectionLabel(QStringLiteral("Running now"), QStringLiteral("cpu"));
    heading->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addWidget(AIPanels::header({heading, filterControl_}, 9));
    layout->addWidget(new Rule);
    layout->addWidget(message_, 1);
    layout->addWidget(list_, 1);
    AIPanels::column(this)->addWidget(new Panel(12, Theme::panel, inner));
}

void AIRunningPanel::refresh()
{
    const QList<AIProcessGroup>& groups = ai_.groups();
    // The counts come from all groups, not from the filtered ones, so they stay the same whichever
    // filter is chosen. With 7 groups of which 2 are MCP, the options read 7, 5 and 2; whatever
    // isn't MCP counts as a tool.
    const auto mcp = std::count_if(groups.cbegin(), groups.cend(),
                                   [](const AIProcessGroup& group) { return group.role == AIProcessGroup::Role::mcp; });
    filterControl_->setOptions({
        {int(AIDisplay::RunningFilter::all), QStringLiteral("All"), {}, int(groups.size())},
        {int(AIDisplay::RunningFilter::tools), QStringLiteral("Tools"), {}, int(groups.size() - mcp)},
        {int(AIDisplay::RunningFilter::mcp), QStringLiteral("MCP"), {}, int(mcp)},
    });
    const bool sampled = ai_.liveSampled();
    const QList<AIProcessGroup> running = AIDisplay::runningRows(groups, filter_);
    // Exactly one of the two is visible, and each has the same stretch in the column, so the one
    // shown fills the panel. Before the first sample the message is the busy label.
    message_->setVisible(running.isEmpty());
    list_->setVisible(!running.isEmpty());
    message_->show(!sampled, AIDisplay::runningMessage(sampled, filter_));
    QList<QWidget*> rows;
    for (const AIProcessGroup& group : running)
        rows.append(AIRows::runningRow(group));
    list_->setRows(rows);
}
