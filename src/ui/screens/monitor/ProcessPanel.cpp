/*
 * Builds the process card once and then redraws its table whenever the store reports a change or
 * the user picks another order. Both paths end in refresh(), which sorts and cuts the store's
 * groups, works out the bar scales and hands the list its rows. Row widgets are kept by group id
 * between passes, so a group that stays on screen keeps its widget even when its place changes.
 * The sort order lives outside the panel and must outlive it, as must the store.
 */
#include "ui/screens/monitor/ProcessPanel.h"

#include "stores/MonitorStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/KitText.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/Segmented.h"
#include "ui/screens/monitor/ProcessRow.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The stretch after the widget takes the spare width, so the widget stays at the left, `left`
// points in.
QWidget* indented(QWidget* widget, int left)
{
    auto* frame = new QWidget;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(left, 0, 0, 0);
    row->addWidget(widget);
    row->addStretch(1);
    return frame;
}

} // namespace

ProcessPanel::ProcessPanel(MonitorStore& monitor, ProcessSort& sort, QWidget* parent)
    : QWidget(parent)
    , monitor_(monitor)
    , sort_(sort)
    , order_(new Segmented(
          {{int(ProcessSort::cpu), QStringLiteral("By CPU")}, {int(ProcessSort::memory), QStringLiteral("By memory")}},
          int(sort)))
    , body_(new QStackedWidget)
    , list_(new ScrollColumn)
    , waiting_(new BusyLabel({}))
{
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 7, 10, 7);
    headerRow->addWidget(new SectionLabel(ProcessDisplay::title()));
    headerRow->addStretch(1);
    headerRow->addWidget(order_);
    // The choice is written through the reference, so the screen's own value changes too. Setting
    // it makes the store emit nothing, hence the direct refresh; otherwise the old order would
    // stand until the next sample.
    connect(order_, &Segmented::selectionChanged, this, [this](const QVariant& value) {
        sort_ = static_cast<ProcessSort>(value.toInt());
        refresh();
    });

    // The header uses the same column class as the rows, so its widths match theirs. The indent of
    // 38 is the row's icon side of 26 plus the 12 points after it, which puts "Name" above the
    // names.
    auto* columns
        = new ProcessColumns(indented(new SectionLabel(QStringLiteral("Name")), 38),
                             new SectionLabel(QStringLiteral("CPU")), new SectionLabel(QStringLiteral("Memory")));
    columns->setFixedHeight(26);

    list_->setRuleAfterLast(false);
    auto* waitingFrame = new QWidget;
    auto* centre = new QHBoxLayout(waitingFrame);
    centre->addStretch(1);
    centre->addWidget(waiting_);
    centre->addStretch(1);
    // The order of these two calls fixes the page numbers refresh() relies on: 0 is the list, 1
    // the waiting line.
    body_->addWidget(list_);
    body_->addWidget(waitingFrame);

    auto* footnote = new KitText(ProcessDisplay::footnote(), Font::system(12.5), Theme::textSecondary);
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(18, 8, 18, 8);
    footerRow->addWidget(footnote, 1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(new Rule);
    column->addWidget(columns);
    column->addWidget(new Rule);
    column->addWidget(body_, 1);
    column->addWidget(new Rule);
    column->addWidget(footer);

    auto* card = new Panel(12, Theme::panel, content);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(&monitor, &MonitorStore::changed, this, &ProcessPanel::refresh);
    // Fills the card from what the store already holds, without waiting for its next change. It
    // has to come after the pages are added.
    refresh();
}

QList<ProcessRow*> ProcessPanel::shownRows() const
{
    QList<ProcessRow*> shown;
    // The cast holds because refresh() fills the list with ProcessRow widgets; putting another
    // kind of widget into it would break this.
    for (QWidget* row : list_->rows())
        shown.append(static_cast<ProcessRow*>(row));
    return shown;
}

void ProcessPanel::refresh()
{
    const QList<SystemProbe::ProcessGroup> rows = ProcessDisplay::rows(monitor_.processes(), sort_);
    waiting_->setText(ProcessDisplay::waitingText(monitor_.paused()));
    body_->setCurrentIndex(rows.isEmpty() ? 1 : 0);

    // Both scales come from the cut list and are shared by its rows, so bar lengths can be
    // compared down a column.
    const double cpuScale = ProcessDisplay::cpuScale(rows);
    const double memoryScale = ProcessDisplay::memoryScale(rows);
    QHash<QString, ProcessRow*> kept;
    QList<QWidget*> shown;
    for (const SystemProbe::ProcessGroup& group : rows) {
        // take() moves a known row out of the old map, and a new row is made for an id not found
        // there. A reused row also keeps its loaded app icon. What remains in the old map belongs
        // to groups that left the table, and replacing the map below forgets those pointers.
        ProcessRow* row = rows_.take(group.id);
        if (!row)
            row = new ProcessRow;
        row->set(group, cpuScale, memoryScale);
        kept.insert(group.id, row);
        shown.append(row);
    }
    // Rows of groups no longer shown are dropped by the list.
    rows_ = kept;
    list_->setRows(shown);
}
