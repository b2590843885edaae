#include "ui/screens/ai/AIView.h"

#include "engine/Format.h"
#include "engine/ai/AICatalog.h"
#include "stores/AIStore.h"
#include "stores/MonitorStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LazyList.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/SearchField.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/Segmented.h"
#include "ui/components/StatTile.h"
#include "ui/components/SymbolView.h"
#include "ui/components/Transition.h"
#include "ui/screens/ai/AIPieces.h"
#include "ui/screens/ai/AIRows.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kEmptyMessage
    = QStringLiteral("Brimwick looks for the models, caches and app data of Ollama, LM Studio, Hugging Face, "
                     "Claude, ChatGPT, Cursor and other AI tools.");

QWidget* header(QList<QWidget*> pieces, int right)
{
    auto* row = new QWidget;
    row->setFixedHeight(48);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 0, right, 0);
    layout->setSpacing(8);
    layout->addWidget(pieces.takeFirst());
    layout->addStretch(1);
    for (QWidget* piece : pieces)
        layout->addWidget(piece);
    return row;
}

// The two columns of the work area: the disk panel takes what the right column leaves.
class WorkArea : public QWidget {
public:
    WorkArea(QWidget* left, QWidget* right)
        : left_(left)
        , right_(right)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        layout->addWidget(left, 0);
        layout->addWidget(right, 0);
        layout->addStretch(1);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const AIDisplay::Columns columns = AIDisplay::columns(width());
        left_->setFixedWidth(columns.left);
        left_->setVisible(columns.left > 0);
        right_->setFixedWidth(columns.right);
        QWidget::resizeEvent(event);
    }

private:
    QWidget* left_;
    QWidget* right_;
};

QVBoxLayout* column(QWidget* holder)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

AIView::AIView(AIStore& ai, MonitorStore& monitor, QWidget* parent)
    : QWidget(parent)
    , ai_(ai)
    , monitor_(monitor)
{
    scanningLabel_ = new BusyLabel(QStringLiteral("Scanning disk\u2026"));
    rescan_
        = new KitButton(QStringLiteral("Rescan disk"), QStringLiteral("arrow.clockwise"), KitButton::Kind::secondary);
    connect(rescan_, &KitButton::clicked, this, [this] { ai_.scanDisk(); });

    auto* right = new QWidget;
    auto* rightColumn = column(right);
    rightColumn->setSpacing(16);
    rightColumn->addWidget(makeRunningPanel(), 1);
    rightColumn->addWidget(makeServersPanel(), 1);

    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* stack = column(content);
    stack->setSpacing(16);
    stack->addWidget(makeTiles());
    stack->addWidget(new WorkArea(makeDiskPanel(), right), 1);

    page_ = new Page(QStringLiteral("brain"), QStringLiteral("AI usage"), {}, headerControls({scanningLabel_, rescan_}),
                     content);
    ScreenFrame::fill(this, page_);

    connect(&ai_, &AIStore::changed, this, &AIView::refresh);
    refresh();
}

AIView::~AIView()
{
    if (isShown_)
        hidden();
}

QWidget* AIView::makeTiles()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const struct {
        QString label, icon;
        QColor color;
        std::optional<double> meter;
    } tiles[] = {
        {QStringLiteral("On disk"), QStringLiteral("internaldrive"), Theme::accent, std::nullopt},
        {QStringLiteral("Memory now"), QStringLiteral("memorychip"), Theme::blue, std::nullopt},
        {QStringLiteral("CPU now"), QStringLiteral("cpu"), Theme::amber, std::nullopt},
        {QStringLiteral("GPU"), QStringLiteral("gauge.with.needle"), Theme::violet, 0.0},
        {QStringLiteral("Local servers"), QStringLiteral("dot.radiowaves.left.and.right"), Theme::green, std::nullopt},
    };
    for (const auto& tile : tiles) {
        auto* made = new StatTile(tile.label, tile.icon, tile.color, QStringLiteral("\u2014"), {}, tile.meter, 2);
        tiles_.append(made);
        layout->addWidget(made, 1);
    }
    return row;
}

QWidget* AIView::makeDiskPanel()
{
    expandAll_ = new LinkButton(QStringLiteral("Expand all"));
    connect(expandAll_, &LinkButton::clicked, this, &AIView::expandAll);
    stale_ = new LinkButton(QStringLiteral("Nothing older than 90 days"), QStringLiteral("clock.arrow.circlepath"));
    connect(stale_, &LinkButton::clicked, this, [this] {
        const QList<AIItem> stale = ai_.staleModels();
        ai_.selectStaleModels();
        for (const AIItem& item : stale)
            expanded_.insert(item.toolID);
        refreshDisk();
    });

    diskList_ = new LazyList;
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
    connect(clear_, &LinkButton::clicked, this, [this] {
        for (const AIItem& item : ai_.selectedItems())
            ai_.toggle(item);
    });
    trash_ = new KitButton(QStringLiteral("Move to Trash"), QStringLiteral("trash"), KitButton::Kind::primary);
    connect(trash_, &KitButton::clicked, this, &AIView::confirmTrash);
    selectionBar_ = new QWidget;
    auto* barColumn = column(selectionBar_);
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
    auto* listColumn = column(list);
    listColumn->addWidget(diskList_, 1);
    listColumn->addWidget(new Rule);
    listColumn->addWidget(noteRow);
    listColumn->addWidget(selectionBar_);

    diskBody_ = new QStackedWidget;
    diskBody_->addWidget(new QWidget);
    diskBody_->addWidget(list);

    auto* inner = new QWidget;
    auto* layout = column(inner);
    auto* headerRow = header(
        {new SectionLabel(QStringLiteral("On disk"), QStringLiteral("internaldrive")), expandAll_, stale_}, 18);
    qobject_cast<QHBoxLayout*>(headerRow->layout())->setSpacing(18);
    layout->addWidget(headerRow);
    layout->addWidget(new Rule);
    layout->addWidget(diskBody_, 1);
    return new Panel(12, Theme::panel, inner);
}

QWidget* AIView::makeRunningPanel()
{
    filterControl_ = new Segmented({}, QVariant::fromValue(int(filter_)));
    connect(filterControl_, &Segmented::selectionChanged, this, [this](const QVariant& value) {
        filter_ = AIDisplay::RunningFilter(value.toInt());
        refreshLive();
    });
    runningMessage_ = new PanelMessage;
    runningList_ = new ScrollColumn;
    auto* inner = new QWidget;
    auto* layout = column(inner);
    layout->addWidget(
        header({new SectionLabel(QStringLiteral("Running now"), QStringLiteral("cpu")), filterControl_}, 9));
    layout->addWidget(new Rule);
    layout->addWidget(runningMessage_, 1);
    layout->addWidget(runningList_, 1);
    return new Panel(12, Theme::panel, inner);
}

QWidget* AIView::makeServersPanel()
{
    serversCount_ = new KitText({}, Font::system(12.5), Theme::textSecondary);
    search_ = new SearchField(QStringLiteral("Search port or process"), SearchField::Size::small);
    connect(search_, &SearchField::textChanged, this, [this](const QString& text) {
        query_ = text;
        refreshLive();
    });
    auto* searchRow = new QWidget;
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 9, 12, 9);
    searchLayout->addWidget(search_);

    serversMessage_ = new PanelMessage;
    serversList_ = new ScrollColumn;
    auto* inner = new QWidget;
    auto* layout = column(inner);
    layout->addWidget(
        header({new SectionLabel(QStringLiteral("Local servers"), QStringLiteral("dot.radiowaves.left.and.right")),
                serversCount_},
               18));
    layout->addWidget(new Rule);
    layout->addWidget(searchRow);
    layout->addWidget(new Rule);
    layout->addWidget(serversMessage_, 1);
    layout->addWidget(serversList_, 1);
    return new Panel(12, Theme::panel, inner);
}

void AIView::refresh()
{
    page_->header()->setSubtitle(AIDisplay::subtitle(ai_.diskScanning(), ai_.diskScanned(), ai_.diskScannedAt()));
    scanningLabel_->setVisible(ai_.diskScanning());
    rescan_->setEnabled(!ai_.diskScanning() && !ai_.trashing());

    const bool sampled = ai_.liveSampled();
    const auto tools = std::count_if(ai_.groups().cbegin(), ai_.groups().cend(), [](const AIProcessGroup& group) {
        return group.role == AIProcessGroup::Role::tool;
    });
    const auto aiServers = std::count_if(ai_.servers().cbegin(), ai_.servers().cend(),
                                         [](const AIServer& server) { return server.isAI; });
    const QString none = QStringLiteral("\u2014");
    tiles_[0]->setValue(ai_.diskScanned() ? Format::bytes(ai_.diskBytes()) : none);
    tiles_[0]->setDetail(AIDisplay::diskCaption(ai_.diskScanned(), ai_.bytes(AIKind::models), ai_.bytes(AIKind::cache),
                                                ai_.bytes(AIKind::appData)));
    tiles_[1]->setValue(sampled ? Format::bytes(ai_.memoryBytes()) : none);
    tiles_[1]->setDetail(AIDisplay::memoryCaption(tools));
    tiles_[2]->setValue(sampled ? AIDisplay::cpuValue(ai_.cpuPercent()) : none);
    tiles_[2]->setDetail(QStringLiteral("Summed across AI processes"));
    tiles_[3]->setValue(AIDisplay::gpuValue(monitor_.gpu()));
    tiles_[3]->setDetail(QStringLiteral("Whole system, from the driver"));
    tiles_[3]->setMeter(monitor_.gpu().value_or(0));
    tiles_[4]->setValue(sampled ? QString::number(ai_.servers().size()) : none);
    tiles_[4]->setDetail(AIDisplay::serversCaption(aiServers));

    followTools();
    refreshDisk();
    refreshLive();

    if (ai_.trashFailure() && isShown_) {
        const QString message = *ai_.trashFailure();
        ai_.clearTrashFailure();
        ConfirmAlert::tell(this, QStringLiteral("Not everything was moved"), message);
    }
}

void AIView::followTools()
{
    QStringList ids;
    for (const AIToolUsage& usage : ai_.tools())
        ids.append(usage.tool.id);
    if (ids == toolIDs_)
        return;
    toolIDs_ = ids;
    if (!appeared_ || !isShown_)
        return;
    const QSet<QString> present(ids.cbegin(), ids.cend());
    expanded_.intersect(present);
    if (AIStore::debug().contains(QStringLiteral("expand")))
        expanded_ = present;
    if (AIStore::debug().contains(QStringLiteral("select")))
        ai_.selectStaleModels();
}

void AIView::setOpen(const QString& toolID, std::optional<bool> open)
{
    const bool opening = open.value_or(!expanded_.contains(toolID));
    if (opening)
        expanded_.insert(toolID);
    else
        expanded_.remove(toolID);
    refreshDiskAnimated();
}

void AIView::expandAll()
{
    const bool allOpen = !ai_.tools().isEmpty() && expanded_.size() == ai_.tools().size();
    expanded_.clear();
    if (!allOpen) {
        for (const AIToolUsage& usage : ai_.tools())
            expanded_.insert(usage.tool.id);
    }
    refreshDiskAnimated();
}

void AIView::refreshDiskAnimated()
{
    animating_ = true;
    refreshDisk();
    animating_ = false;
}

void AIView::refreshDisk()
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
        if (disklisted_ != QStringList {title}) {
            disklisted_ = {title};
            auto* empty = new EmptyState(QStringLiteral("brain"), title, kEmptyMessage);
            QWidget* old = diskBody_->widget(0);
            diskBody_->insertWidget(0, empty);
            diskBody_->removeWidget(old);
            old->deleteLater();
        }
        diskBody_->setCurrentIndex(0);
        return;
    }
    // A live sample every 3 s changes nothing here but the running badges: rows are made
    // again only when what they show changed, so hover and scrolling stay.
    const auto sortedJoin = [](const QSet<QString>& set) {
        QStringList list = set.values();
        list.sort();
        return list.join(QLatin1Char('\n'));
    };
    const QStringList shown {QString::number(ai_.diskScannedAt().value_or(QDateTime()).toMSecsSinceEpoch()),
                             sortedJoin(ai_.selection()), sortedJoin(expanded_),
                             ai_.runningNames().join(QLatin1Char('\n'))};
    if (shown != disklisted_) {
        disklisted_ = shown;
        showDiskRows();
    }

    note_->setText(AIDisplay::diskNote(ai_.needsAccess()));

    const QList<AIItem> selected = ai_.selectedItems();
    selectionBar_->setVisible(!ai_.selection().isEmpty());
    selectionText_->setText(
        AIDisplay::selectionText(ai_.selection().size(), AICatalog::freedBytes(selected, ai_.allItems())));
    appDataBadge_->setVisible(std::any_of(selected.cbegin(), selected.cend(),
                                          [](const AIItem& item) { return item.kind == AIKind::appData; }));
    moving_->setVisible(ai_.trashing());
    clear_->setVisible(!ai_.trashing());
    trash_->setEnabled(!ai_.trashing() && !ai_.diskScanning());
    diskBody_->setCurrentIndex(1);
}

void AIView::showDiskRows()
{
    diskTools_ = ai_.tools();
    diskRows_.clear();
    for (qsizetype tool = 0; tool < diskTools_.size(); ++tool) {
        diskRows_.append({tool, -1});
        if (expanded_.contains(diskTools_.at(tool).tool.id)) {
            for (qsizetype item = 0; item < diskTools_.at(tool).items.size(); ++item)
                diskRows_.append({tool, item});
        }
    }
    const auto usage
        = [this](qsizetype index) -> const AIToolUsage& { return diskTools_.at(diskRows_.at(index).tool); };
    const auto item
        = [this, usage](qsizetype index) -> const AIItem& { return usage(index).items.at(diskRows_.at(index).item); };
    const auto isTool = [this](qsizetype index) { return diskRows_.at(index).item < 0; };
    diskList_->setRows({
        .count = diskRows_.size(),
        .height = [isTool](qsizetype index) { return isTool(index) ? AIRows::toolRowHeight : AIRows::itemRowHeight; },
        // A rule closes each tool with its open items.
        .ruled =
            [this](qsizetype index) {
                return index + 1 == diskRows_.size() || diskRows_.at(index + 1).tool != diskRows_.at(index).tool;
            },
        .key =
            [isTool, usage, item](qsizetype index) {
                return isTool(index) ? usage(index).tool.id : usage(index).tool.id + QLatin1Char('\n') + item(index).id;
            },
        .make =
            [this, isTool, usage, item](qsizetype index) {
                if (isTool(index)) {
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
                if (!isTool(index))
                    return row->property("look").toString() == AIRows::itemLook(ai_, item(index));
                if (row->property("look").toString() != AIRows::toolLook(ai_, usage(index)))
                    return false;
                row->findChild<Chevron*>()->setOpen(expanded_.contains(usage(index).tool.id), animating_);
                return true;
            },
    });
}

void AIView::refreshLive()
{
    const QList<AIProcessGroup>& groups = ai_.groups();
    const auto mcp = std::count_if(groups.cbegin(), groups.cend(),
                                   [](const AIProcessGroup& group) { return group.role == AIProcessGroup::Role::mcp; });
    filterControl_->setOptions({
        {int(AIDisplay::RunningFilter::all), QStringLiteral("All"), {}, int(groups.size())},
        {int(AIDisplay::RunningFilter::tools), QStringLiteral("Tools"), {}, int(groups.size() - mcp)},
        {int(AIDisplay::RunningFilter::mcp), QStringLiteral("MCP"), {}, int(mcp)},
    });
    const bool sampled = ai_.liveSampled();
    const QList<AIProcessGroup> running = AIDisplay::runningRows(groups, filter_);
    runningMessage_->setVisible(running.isEmpty());
    runningList_->setVisible(!running.isEmpty());
    runningMessage_->show(!sampled, AIDisplay::runningMessage(sampled, filter_));
    QList<QWidget*> runningRows;
    for (const AIProcessGroup& group : running)
        runningRows.append(AIRows::runningRow(group));
    runningList_->setRows(runningRows);

    serversCount_->setVisible(sampled);
    serversCount_->setText(AIDisplay::serversCount(ai_.servers()));
    const QList<AIServer> servers = AIDisplay::serverRows(ai_.servers(), query_);
    serversMessage_->setVisible(servers.isEmpty());
    serversList_->setVisible(!servers.isEmpty());
    serversMessage_->show(!sampled, AIDisplay::serversMessage(sampled, ai_.servers().size()));
    QList<QWidget*> serverRows;
    for (const AIServer& server : servers)
        serverRows.append(AIRows::serverRow(server));
    serversList_->setRows(serverRows);
}

void AIView::confirmTrash()
{
    if (ai_.selection().isEmpty())
        return;
    if (ConfirmAlert::ask(this,
                          {AIDisplay::confirmationTitle(ai_.selection().size()), ai_.trashWarning(),
                           QStringLiteral("Move to Trash")}))
        ai_.trashSelected();
}

void AIView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!isShown_)
        shown();
}

void AIView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (isShown_)
        hidden();
}

void AIView::shown()
{
    isShown_ = true;
    appeared_ = true;
    monitor_.addClient();
    ai_.startLive();
    if (!ai_.diskScanned())
        ai_.scanDisk();
    // A failure that came while the screen was away is told once it is in sight.
    if (ai_.trashFailure())
        QMetaObject::invokeMethod(this, &AIView::refresh, Qt::QueuedConnection);
}

void AIView::hidden()
{
    isShown_ = false;
    monitor_.removeClient();
    ai_.stopLive();
}
