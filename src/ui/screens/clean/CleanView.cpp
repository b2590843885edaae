#include "ui/screens/clean/CleanView.h"

#include "app/AppState.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/EmptyState.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/NavRow.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/screens/clean/CleanConfirmation.h"
#include "ui/screens/clean/CleanDisplay.h"
#include "ui/screens/clean/DoneBanner.h"
#include "ui/screens/clean/TaskRow.h"
#include "ui/screens/clean/TierHeader.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr qreal kCardRadius = 12;
constexpr int kOwnFilesIndent = 36;

} // namespace

CleanView::CleanView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_confirmation(&CleanConfirmation::ask)
{
    m_empty = new Panel(kCardRadius, Theme::panel,
                        new EmptyState(QStringLiteral("sparkles"), QStringLiteral("Nothing scanned yet"),
                                       QStringLiteral("A scan only measures. Nothing is removed until you tick "
                                                      "it and press Clean."),
                                       QStringLiteral("Scan this Mac"), [this] { m_state.startScan(); }));

    auto* results = new QWidget;
    auto* column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_banner = new DoneBanner(state);
    column->addWidget(m_banner);
    column->addWidget(makeList(), 1);
    column->addWidget(new Rule);
    column->addWidget(makeFooter());
    m_results = new Panel(kCardRadius, Theme::panel, results);

    m_body = new QStackedWidget;
    m_body->addWidget(m_empty);
    m_body->addWidget(m_results);
    m_body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_page = new Page(QStringLiteral("sparkles"), QStringLiteral("Clean"), {}, makeHeaderButtons(), m_body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(&state, &AppState::changed, this, &CleanView::refresh);
    connect(&state.disk(), &DiskStore::changed, this, &CleanView::refresh);
    refresh();
}

void CleanView::setConfirmation(Confirmation confirmation)
{
    m_confirmation = std::move(confirmation);
}

QWidget* CleanView::makeHeaderButtons()
{
    m_safePart = new KitButton(QStringLiteral("Select the safe part"), QStringLiteral("bolt"), KitButton::Kind::gold);
    connect(m_safePart, &KitButton::clicked, this, [this] { m_state.selectTier(RiskTier::safe); });
    // The scan button changes kind with its title, so each form is its own button.
    const QString icon = QStringLiteral("arrow.counterclockwise");
    m_scanAgain = new KitButton(CleanDisplay::scanButtonTitle(true), icon, KitButton::Kind::secondary);
    m_scanFirst = new KitButton(CleanDisplay::scanButtonTitle(false), icon, KitButton::Kind::primary);
    for (KitButton* scan : {m_scanAgain, m_scanFirst})
        connect(scan, &KitButton::clicked, this, [this] { m_state.startScan(); });

    auto* buttons = new QWidget;
    buttons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_safePart);
    row->addWidget(m_scanAgain);
    row->addWidget(m_scanFirst);
    return buttons;
}

QWidget* CleanView::makeList()
{
    auto* list = new QWidget;
    m_listColumn = new QVBoxLayout(list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);

    for (RiskTier tier : RiskTiers::allCases) {
        const int i = toRaw(tier);
        m_headers[i] = new TierHeader(m_state, tier, list);
        m_headerRules[i] = new Rule(list);
    }
    for (const CleanupTask& task : m_state.tasks()) {
        m_rows.insert(task.id, new TaskRow(m_state, task, list));
        m_rowRules.insert(task.id, new Rule(list));
    }

    m_largeFiles = new NavRow(QStringLiteral("doc.text"), Theme::amber, QStringLiteral("Large files"), {}, {});
    connect(m_largeFiles, &NavRow::clicked, this, [this] { m_state.setTab(AppTab::largeFiles); });
    m_duplicates = new NavRow(QStringLiteral("doc.on.doc"), Theme::amber, QStringLiteral("Duplicates"),
                              QStringLiteral("Same content saved more than once in Downloads and Desktop"), {});
    connect(m_duplicates, &NavRow::clicked, this, [this] { m_state.setTab(AppTab::duplicates); });
    m_ownFiles = {makeOwnFilesRow(m_largeFiles), new Rule(list), makeOwnFilesRow(m_duplicates), new Rule(list)};
    for (QWidget* widget : m_ownFiles)
        widget->setParent(list);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // The card beneath shows through.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    return scroll;
}

QWidget* CleanView::makeOwnFilesRow(NavRow* row)
{
    auto* indented = new QWidget;
    auto* layout = new QHBoxLayout(indented);
    layout->setContentsMargins(kOwnFilesIndent, 0, 0, 0);
    layout->addWidget(row);
    return indented;
}

QWidget* CleanView::makeFooter()
{
    m_footerStatus = new KitText({}, Font::system(13), Theme::textSecondary);
    m_spinner = new Spinner;
    m_clean = new KitButton(QStringLiteral("Clean"), QStringLiteral("sparkles"), KitButton::Kind::primary);
    connect(m_clean, &KitButton::clicked, this, &CleanView::clean);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    row->addWidget(m_footerStatus);
    row->addStretch(1);
    row->addWidget(m_spinner);
    row->addWidget(m_clean);
    return footer;
}

void CleanView::refresh()
{
    const AppPhase phase = m_state.phase();
    const bool busy = m_state.isBusy();
    const bool scanned = m_state.hasScanned();

    m_page->header()->setSubtitle(CleanDisplay::subtitle(CleanDisplay::progressOf(m_state)));
    m_safePart->setVisible(scanned);
    m_safePart->setEnabled(CleanDisplay::safePartEnabled(busy, m_state.totalJunk(RiskTier::safe)));
    m_scanAgain->setVisible(scanned);
    m_scanFirst->setVisible(!scanned);
    m_scanAgain->setEnabled(!busy);
    m_scanFirst->setEnabled(!busy);

    m_body->setCurrentWidget(phase == AppPhase::idle ? m_empty : m_results);
    m_banner->setVisible(phase == AppPhase::done);
    m_banner->refresh();
    for (TierHeader* header : m_headers)
        header->refresh();
    for (TaskRow* row : std::as_const(m_rows))
        row->refresh();

    const DiskStore& disk = m_state.disk();
    m_largeFiles->setSubtitle(CleanDisplay::largeFilesSubtitle(disk.largeThreshold()));
    m_largeFiles->setValue(CleanDisplay::largeFilesValue(disk.index().has_value(), disk.largeFilesBytes()));
    m_duplicates->setValue(CleanDisplay::duplicatesValue(m_state.dupScanned(), m_state.dupGroups()));
    arrangeList();

    const qsizetype ticked = m_state.selected().size();
    m_footerStatus->setText(CleanDisplay::footerStatus(phase, ticked, m_state.selectedJunk()));
    m_spinner->setVisible(phase == AppPhase::cleaning);
    m_clean->setTitle(CleanDisplay::cleanButtonTitle(ticked, m_state.selectedJunk()));
    m_clean->setEnabled(ticked > 0 && !busy);
}

void CleanView::arrangeList()
{
    QList<QWidget*> order;
    for (RiskTier tier : RiskTiers::allCases) {
        order << m_headers[toRaw(tier)] << m_headerRules[toRaw(tier)];
        for (const CleanupTask& task : CleanDisplay::sorted(m_state.tasks(tier), m_state.phase(), m_state.sizes()))
            order << m_rows.value(task.id) << m_rowRules.value(task.id);
        if (tier == RiskTier::aggressive)
            order << m_ownFiles;
    }
    if (order == m_order)
        return;
    m_order = order;
    while (QLayoutItem* item = m_listColumn->takeAt(0))
        delete item;
    for (QWidget* widget : std::as_const(m_order))
        m_listColumn->addWidget(widget);
    m_listColumn->addStretch(1);
}

void CleanView::clean()
{
    if (CleanDisplay::needsCare(m_state.tasks(), m_state.selected())
        && !m_confirmation(this, CleanDisplay::cleanButtonTitle(m_state.selected().size(), m_state.selectedJunk())))
        return;
    m_state.startClean();
}
