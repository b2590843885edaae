/*
 * Shows AI tools and their items as one flat, lazily built list, with a selection bar kept in step
 * with the store. refresh() drives the display: it picks the empty page or the list page, and
 * calls showRows() only when a snapshot of what the rows depend on differs from listed_. Open
 * tools are held here in expanded_, while ticks belong to AIStore. followTools() adjusts that
 * state without redrawing, so a refresh() has to come after it. confirmTrash() waits for the
 * user's answer and checks the selection again before anything moves.
 */
#include "ui/screens/ai/AIDiskPanel.h"

#include "engine/ai/AICatalog.h"
#include "stores/AIStore.h"
#include "stores/FlowOwner.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/EmptyState.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LazyList.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/SymbolView.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/ai/AIDisplay.h"
#include "ui/screens/ai/AIPieces.h"
#include "ui/screens/ai/AIRows.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kEmptyMessage
    = QStringLiteral("Brimwick looks for the models, caches and app data of Ollama, LM Studio, Hugging Face, "
                     "Claude, ChatGPT, Cursor and other AI tools.");

} // namespace

AIDiskPanel::AIDiskPanel(AIStore& ai, QWidget* parent)
    : QWidget(parent)
    , ai_(ai)
{
    expandAll_ = new LinkButton(QStringLiteral("Expand all"));
    connect(expandAll_, &LinkButton::clicked, this, &AIDiskPanel::expandAll);
    stale_ = new LinkButton(QStringLiteral("Nothing older than 90 days"), QStringLiteral("clock.arrow.circlepath"));
    // Ticks the stale models and opens the tools that hold them, so the user sees what was ticked.
    // It uses the plain refresh(), so these rows appear without fading.
    connect(stale_, &LinkButton::clicked, this, [this] {
        const QList<AIItem> stale = ai_.staleModels();
        ai_.selectStaleModels();
        for (const AIItem& item : stale)
            expanded_.insert(item.toolID);
        refresh();
    });

    list_ = new LazyList;
    note_ = new KitText({}, Font::system(12), Theme::textSecondary);
    note_->setWrapping();
    auto* noteRow = new QWidget;
    auto* noteLayout = new QHBoxLayout(noteRow);
    noteLayout->setContentsMargins(18, 11, 18, 11);
    noteLayout->setSpacing(9);
    noteLayout->addWidget(new SymbolView(QStringLiteral("info.circle"), 11.5, QFont::Medium, Theme::textTertiary), 0,
                          Qt::AlignTop);
    noteLayout->addWidget(note_, 1);

    selectionText_ = new KitText({}, Font::system(13, QFont::DemiBold), Theme::textPrimary);
    appDataBadge_ = new Badge(QStringLiteral("Includes app data"), Theme::amber);
    moving_ = new BusyLabel(QStringLiteral("Moving to Trash\u2026"));
    clear_ = new LinkButton(QStringLiteral("Clear"));
    connect(clear_, &LinkButton::clicked, &ai_, &AIStore::clearSelection);
    trash_ = new KitButton(QStringLiteral("Move to Trash"), QStringLiteral("trash"), KitButton::Kind::primary);
    // The returned task is dropped here; a QCoro coroutine runs on without it.
    connect(trash_, &KitButton::clicked, this, [this] { confirmTrash(); });
    selectionBar_ = new QWidget;
    auto* barColumn = AIPanels::column(selectionBar_);
    barColumn->addWidget(new Rule);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(18, 12, 18, 12);
    bar->setSpacing(14);
    bar->addWidget(selectionText_);
    bar->addWidget(appDataBadge_);
    bar->addStretch(1);
    bar->addWidget(moving_);
    bar->addWidget(clear_);
    bar->addWidget(trash_);
    barColumn->addLayout(bar);

    auto* list = new QWidget;
    auto* listColumn = AIPanels::column(list);
    listColumn->addWidget(list_, 1);
    listColumn->addWidget(new Rule);
    listColumn->addWidget(noteRow);
    listColumn->addWidget(selectionBar_);

    body_ = new QStackedWidget;
    // Page 0 is a blank placeholder until refresh() puts an empty state there; page 1 is the list.
    body_->addWidget(new QWidget);
    body_->addWidget(list);

    auto* inner = new QWidget;
    auto* layout = AIPanels::column(inner);
    auto* headerRow = AIPanels::header(
        {new SectionLabel(QStringLiteral("On disk"), QStringLiteral("internaldrive")), expandAll_, stale_}, 18);
    // Relies on AIPanels::header() giving its row a QHBoxLayout.
    qobject_cast<QHBoxLayout*>(headerRow->layout())->setSpacing(18);
    layout->addWidget(headerRow);
    layout->addWidget(new Rule);
    layout->addWidget(body_, 1);
    AIPanels::column(this)->addWidget(new Panel(12, Theme::panel, inner));
}

void AIDiskPanel::followTools(bool inSight)
{
    QStringList ids;
    for (const AIToolUsage& usage : ai_.tools())
        ids.append(usage.tool.id);
    // Acting only on a changed list keeps the debug settings from reopening, at each later call, a
    // tool the user has closed.
    if (ids == toolIDs_)
        return;
    toolIDs_ = ids;
    if (!inSight)
        return;
    const QSet<QString> present(ids.cbegin(), ids.cend());
    expanded_.intersect(present);
    if (AIStore::debug().contains(QStringLiteral("expand")))
        expanded_ = present;
    if (AIStore::debug().contains(QStringLiteral("select")))
        ai_.selectStaleModels();
}

// Without a value the tool is toggled; with one it is put in that state, whatever it was before.
void AIDiskPanel::setOpen(const QString& toolID, std::optional<bool> open)
{
    const bool opening = open.value_or(!expanded_.contains(toolID));
    if (opening)
        expanded_.insert(toolID);
    else
        expanded_.remove(toolID);
    refreshAnimated();
}

void AIDiskPanel::expandAll()
{
    // Worked out before the set is cleared. With 2 of 3 tools open a click opens all 3; with 3 of
    // 3 open it closes them all. refresh() uses the same test for the title, so the title tells
    // what the click will do.
    const bool allOpen = !ai_.tools().isEmpty() && expanded_.size() == ai_.tools().size();
    expanded_.clear();
    if (!allOpen) {
        for (const AIToolUsage& usage : ai_.tools())
            expanded_.insert(usage.tool.id);
    }
    refreshAnimated();
}

// The flag is up only during this call. Rows that the list makes later, as the user scrolls,
// therefore come in without a fade.
void AIDiskPanel::refreshAnimated()
{
    animating_ = true;
    refresh();
    animating_ = false;
}

void AIDiskPanel::refresh()
{
    const QList<AIToolUsage>& tools = ai_.tools();
    const bool allOpen = !tools.isEmpty() && expanded_.size() == tools.size();
    expandAll_->setVisible(!tools.isEmpty());
    expandAll_->setTitle(allOpen ? QStringLiteral("Collapse all") : QStringLiteral("Expand all"));
    const QList<AIItem> stale = ai_.staleModels();
    stale_->setVisible(!tools.isEmpty());
    stale_->setTitle(AIDisplay::staleTitle(stale.size()));
    stale_->setEnabled(!stale.isEmpty());

    if (tools.isEmpty()) {
        const QString title
            = ai_.diskScanned() ? QStringLiteral("No AI tools found") : QStringLiteral("Sizing AI tools\u2026");
        // Made again only when its title changes: laying out a new one for every live sample
        // cost as much as the sample.
        if (listed_ != QStringList {title}) {
            listed_ = {title};
            auto* empty = new EmptyState(QStringLiteral("brain"), title, kEmptyMessage);
            QWidget* old = body_->widget(0);
            // Inserting first moves the old page to index 1 and the list to 2; removing the old
            // page brings the list back to 1, the index used below.
            body_->insertWidget(0, empty);
            body_->removeWidget(old);
            // removeWidget() only takes the page out of the stack, so it still has to be deleted.
            old->deleteLater();
        }
        body_->setCurrentIndex(0);
        return;
    }
    // A live sample every 3 s changes nothing here but the running badges: rows are made
    // again only when what they show changed, so hover and scrolling stay.
    const auto sortedJoin = [](const QSet<QString>& set) {
        // A QSet has no fixed order, so without sorting two equal sets could give different text
        // and cause a needless rebuild.
        QStringList list = set.values();
        list.sort();
        return list.join(QLatin1Char('\n'));
    };
    // Whatever else a row comes to show must be added here, or a change in it alone will not reach
    // the rows.
    const QStringList shown {QString::number(ai_.diskScannedAt().value_or(QDateTime()).toMSecsSinceEpoch()),
                             sortedJoin(ai_.selection()), sortedJoin(expanded_),
                             ai_.runningNames().join(QLatin1Char('\n'))};
    if (shown != listed_) {
        listed_ = shown;
        showRows();
    }

    note_->setText(AIDisplay::diskNote(ai_.needsAccess(), ai_.keepsModelFiles()));

    const QList<AIItem> selected = ai_.selectedItems();
    selectionBar_->setVisible(!ai_.selection().isEmpty());
    selectionText_->setText(
        AIDisplay::selectionText(ai_.selection().size(), AICatalog::freedBytes(selected, ai_.allItems())));
    appDataBadge_->setVisible(std::any_of(selected.cbegin(), selected.cend(),
                                          [](const AIItem& item) { return item.kind == AIKind::appData; }));
    // During a Trash run the busy label takes the place of the Clear link. The button is disabled
    // then and also while a disk scan runs.
    moving_->setVisible(ai_.trashing());
    clear_->setVisible(!ai_.trashing());
    trash_->setEnabled(!ai_.trashing() && !ai_.diskScanning());
    body_->setCurrentIndex(1);
}

// Flattens the tools into rows_ and hands the list callbacks that look rows up by index. The tools
// are copied into tools_ because rows are made later, as they scroll in, and the indices must
// still match the list they were taken from.
void AIDiskPanel::showRows()
{
    tools_ = ai_.tools();
    rows_.clear();
    for (qsizetype tool = 0; tool < tools_.size(); ++tool) {
        // With a first tool open on two items and a second one closed, the rows are {0,-1}, {0,0},
        // {0,1}, {1,-1}.
        rows_.append({tool, -1});
        if (expanded_.contains(tools_.at(tool).tool.id)) {
            for (qsizetype item = 0; item < tools_.at(tool).items.size(); ++item)
                rows_.append({tool, item});
        }
    }
    const auto usage = [this](qsizetype index) -> const AIToolUsage& { return tools_.at(rows_.at(index).tool); };
    // Only for item rows: a tool row has -1 here, so callers test isTool() first.
    const auto item
        = [this, usage](qsizetype index) -> const AIItem& { return usage(index).items.at(rows_.at(index).item); };
    const auto isTool = [this](qsizetype index) { return rows_.at(index).item < 0; };
    list_->setRows({
        .count = rows_.size(),
        .height = [isTool](qsizetype index) { return isTool(index) ? AIRows::toolRowHeight : AIRows::itemRowHeight; },
        // A rule closes each tool with its open items.
        .ruled =
            [this](qsizetype index) {
                // In the example above rows 2 and 3 get a rule: the next row belongs to another
                // tool, or there is none.
                return index + 1 == rows_.size() || rows_.at(index + 1).tool != rows_.at(index).tool;
            },
        .key =
            [isTool, usage, item](qsizetype index) {
                // The tool's id is part of an item's key, so equal item ids under two tools stay
                // apart.
                return isTool(index) ? usage(index).tool.id : usage(index).tool.id + QLatin1Char('\n') + item(index).id;
            },
        .make =
            [this, isTool, usage, item](qsizetype index) {
                if (isTool(index)) {
                    // The id is copied into the click handler, since the row's index may mean
                    // another row once tools open or close.
                    const QString id = usage(index).tool.id;
                    return AIRows::toolRow(ai_, usage(index), expanded_.contains(id),
                                           [this, id](std::optional<bool> value) { setOpen(id, value); });
                }
                QWidget* row = AIRows::itemRow(ai_, item(index));
                if (animating_)
                    Kit::fadeIn(row, 150);
                return row;
            },
        .reuse =
            [this, isTool, usage, item](QWidget* row, qsizetype index) {
                // An item row is kept only if the look stored on it equals the one it would get
                // now; otherwise it has to be made again.
                if (!isTool(index))
                    return row->property("look").toString() == AIRows::itemLook(ai_, item(index));
                if (row->property("look").toString() != AIRows::toolLook(ai_, usage(index)))
                    return false;
                // Opening is not left to a rebuild: the kept row's own chevron turns, which lets
                // the turn be animated.
                row->findChild<Chevron*>()->setOpen(expanded_.contains(usage(index).tool.id), animating_);
                return true;
            },
    });
}

QCoro::Task<> AIDiskPanel::confirmTrash()
{
    if (ai_.selection().isEmpty())
        co_return;
    // Both the panel and the store may be destroyed while the alert is open, so each is watched
    // across the wait.
    const FlowOwner panel(this);
    const FlowOwner store(&ai_);
    // A copy, to compare with the store's selection after the wait.
    const QSet<QString> ticked = ai_.selection();
    QCoro::Task<bool> asking = ConfirmAlert::ask(
        this, {AIDisplay::confirmationTitle(ticked.size()), ai_.trashWarning(), QStringLiteral("Move to Trash")});
    const bool confirmed = co_await asking;
    // Ticks changed under the open alert (an assistive tool can press the rows) were not what
    // was confirmed.
    if (panel.gone() || store.gone() || !confirmed || ai_.selection() != ticked)
        co_return;
    ai_.trashSelected();
}
