/*
 * Lists the servers of the store's last sample under a search field, with their count in the
 * header. Typing stores the query and refreshes, as does the owner when the store changes, so the
 * query survives new samples. When no row is left a message takes the place of the list. The
 * constructor doesn't fill the panel; that takes a first call of refresh().
 */
#include "ui/screens/ai/AIServersPanel.h"

#include "stores/AIStore.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/SearchField.h"
#include "ui/components/SectionLabel.h"
#include "ui/screens/ai/AIDisplay.h"
#include "ui/screens/ai/AIPieces.h"
#include "ui/screens/ai/AIRows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

AIServersPanel::AIServersPanel(AIStore& ai, QWidget* parent)
    : QWidget(parent)
    , ai_(ai)
    , count_(new KitText({}, Font::system(12.5), Theme::textSecondary))
    , search_(new SearchField(QStringLiteral("Search port or process"), SearchField::Size::small))
    , message_(new PanelMessage)
    , list_(new ScrollColumn)
{
    connect(search_, &SearchField::textChanged, this, [this](const QString& text) {
        query_ = text;
        refresh();
    });
    auto* searchRow = new QWidget;
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 9, 12, 9);
    searchLayout->addWidget(search_);

    auto* inner = new QWidget;
    auto* layout = AIPanels::column(inner);
    layout->addWidget(AIPanels::header(
        {new SectionLabel(QStringLiteral("Local servers"), QStringLiteral("dot.radiowaves.left.and.right")), count_},
        18));
    layout->addWidget(new Rule);
    layout->addWidget(searchRow);
    layout->addWidget(new Rule);
    layout->addWidget(message_, 1);
    layout->addWidget(list_, 1);
    AIPanels::column(this)->addWidget(new Panel(12, Theme::panel, inner));
}

void AIServersPanel::refresh()
{
    const bool sampled = ai_.liveSampled();
    // Hidden until there is a sample, since a count would otherwise be read as a result.
    count_->setVisible(sampled);
    // Counts all servers of the sample, not just the matches: with 6 servers and 2 matching, the
    // text is still made from the 6.
    count_->setText(AIDisplay::serversCount(ai_.servers()));
    const QList<AIServer> servers = AIDisplay::serverRows(ai_.servers(), query_);
    message_->setVisible(servers.isEmpty());
    list_->setVisible(!servers.isEmpty());
    // The total is passed rather than the number of matches, because an empty list can mean either
    // no servers at all or none that match the query.
    message_->show(!sampled, AIDisplay::serversMessage(sampled, ai_.servers().size()));
    QList<QWidget*> rows;
    for (const AIServer& server : servers)
        rows.append(AIRows::serverRow(server));
    list_->setRows(rows);
}
