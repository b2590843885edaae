/*
 * Shows the state of AI tools on this computer as three rows and a GPU badge, drawn from two
 * stores. The constructor builds the widgets once; after that a change in either store leads to
 * refresh(), which reads the current values and rewrites the texts. The wording is decided by
 * static functions that take plain values and touch no widget, so it can be checked without a
 * window or a store. Clicks on the rows or the button switch the application's tab and change
 * nothing in the card.
 */
#include "ui/screens/overview/AISummary.h"

#include "app/AppState.h"
#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "stores/AIStore.h"
#include "stores/MonitorStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/KitButton.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/NavRow.h"
#include "ui/components/Rule.h"

#include <QVBoxLayout>

namespace {

constexpr qsizetype kNamesShown = 3;

} // namespace

QString AISummary::names(const QStringList& names, const QString& empty)
{
    if (names.isEmpty())
        return empty;
    QString text = names.mid(0, kNamesShown).join(QStringLiteral(", "));
    // Exactly three names get no suffix, while five give "a, b, c +2". With fewer than three,
    // mid() returns what there is.
    if (names.size() > kNamesShown)
        text += QStringLiteral(" +") + QString::number(names.size() - kNamesShown);
    return text;
}

AISummary::Row AISummary::diskRow(bool diskScanning, bool diskScanned, const QStringList& toolNames, qint64 diskBytes)
{
    QString subtitle;
    // A running scan takes precedence over the names in the subtitle. The value beside it follows
    // diskScanned alone, so with both flags set the row reads "Sizing…" next to a byte figure.
    if (diskScanning)
        subtitle = QStringLiteral("Sizing\u2026");
    else
        subtitle
            = names(toolNames, diskScanned ? QStringLiteral("No AI tools found") : QStringLiteral("Not scanned yet"));
    return {subtitle, diskScanned ? Format::bytes(diskBytes) : Format::notMeasured()};
}

AISummary::Row AISummary::memoryRow(const QStringList& runningNames, qint64 memoryBytes)
{
    return {names(runningNames, QStringLiteral("None running")), Format::memory(memoryBytes)};
}

AISummary::Row AISummary::serversRow(const QStringList& serverLabels)
{
    // The value counts all the servers although the subtitle names at most three: five servers
    // give "a, b, c +2" and "5".
    return {names(serverLabels, QStringLiteral("None")), QString::number(serverLabels.size())};
}

std::optional<QString> AISummary::gpuBadge(std::optional<double> gpu)
{
    // This tests whether a figure exists, not its size, so a load of 0 still produces a badge.
    if (!gpu)
        return std::nullopt;
    return QStringLiteral("GPU ") + Format::percent(*gpu);
}

AISummary::AISummary(AppState& state, AIStore& ai, MonitorStore& monitor, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , ai_(ai)
    , monitor_(monitor)
{
    // This lambda captures just `this` and is copied into the connections, so it stays valid after
    // the constructor returns. makeRow captures local variables by reference, which is sound
    // because it is called only within the constructor and never stored.
    const auto openAI = [this] { state_.setTab(AppTab::ai); };
    const auto makeRow = [&](const QString& icon, const QString& title) {
        auto* row = new NavRow(icon, Theme::violet, title, {}, {}, true);
        connect(row, &NavRow::clicked, this, openAI);
        return row;
    };
    disk_ = makeRow(QStringLiteral("brain"), QStringLiteral("AI data on disk"));
    memory_ = makeRow(QStringLiteral("memorychip"), QStringLiteral("AI apps in memory now"));
    servers_ = makeRow(QStringLiteral("dot.radiowaves.left.and.right"), QStringLiteral("Local AI servers"));

    auto* open = new KitButton(QStringLiteral("Open AI usage"), {}, KitButton::Kind::secondary, true);
    connect(open, &KitButton::clicked, this, openAI);
    auto* openBox = new QWidget;
    auto* openRow = new QVBoxLayout(openBox);
    openRow->setContentsMargins(14, 14, 14, 14);
    openRow->addWidget(open);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The equal stretch shares spare height among the three rows, and the button's box gets none
    // of it by stretch. The rule after the last row separates it from the button.
    for (NavRow* row : {disk_, memory_, servers_}) {
        column->addWidget(row, 1);
        column->addWidget(new Rule);
    }
    column->addWidget(openBox);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The badge starts without text and is given to the panel; the pointer is kept so that
    // refresh() can fill, show or hide it.
    gpu_ = new Badge({}, Theme::violet);
    auto* panel = new LabeledPanel(QStringLiteral("AI on this ") + Platform::PlatformTerms::computer(),
                                   QStringLiteral("brain"), true, content, gpu_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Connecting and the first refresh come last because refresh() writes to the rows and the
    // badge, whose pointers have no value until they are assigned above. The direct call shows
    // what the stores already hold. Using `this` as context ends the connections when the card is
    // destroyed.
    connect(&ai_, &AIStore::changed, this, &AISummary::refresh);
    connect(&monitor_, &MonitorStore::changed, this, &AISummary::refresh);
    refresh();
}

void AISummary::refresh()
{
    const Row disk = diskRow(ai_.diskScanning(), ai_.diskScanned(), ai_.diskToolNames(), ai_.diskBytes());
    disk_->setSubtitle(disk.subtitle);
    disk_->setValue(disk.value);
    const Row memory = memoryRow(ai_.runningNames(), ai_.memoryBytes());
    memory_->setSubtitle(memory.subtitle);
    memory_->setValue(memory.value);
    const Row servers = serversRow(ai_.serverLabels());
    servers_->setSubtitle(servers.subtitle);
    servers_->setValue(servers.value);
    const std::optional<QString> gpu = gpuBadge(monitor_.gpu());
    // Without a GPU figure the badge is hidden and keeps its old text, which is overwritten in the
    // same pass that shows it again.
    gpu_->setVisible(gpu.has_value());
    if (gpu)
        gpu_->setText(*gpu);
}
