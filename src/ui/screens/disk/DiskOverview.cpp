/*
 * Presents one list of shares in three ways: a stacked bar with a legend, a ring, and a list of
 * rows. The constructor builds the three panels without figures, and setShares fills them, however
 * often it is called. The ring and the rows divide by the same total, used plus free space, so a
 * share has the same proportion in both. To keep repeated calls cheap, the legend is rebuilt only
 * when what it shows changes, and rows are kept by share id and updated in place.
 */
#include "ui/screens/disk/DiskOverview.h"

#include "engine/clean/Engine.h"
#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/Flow.h"
#include "ui/components/KitText.h"
#include "ui/components/LegendItem.h"
#include "ui/components/ListCard.h"
#include "ui/components/Panel.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/StackedBar.h"
#include "ui/screens/disk/Donut.h"
#include "ui/screens/disk/ShareRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr qreal kCardRadius = 12;
// The content's margins of 20 on each side leave at most 290 of these 330, which is room for the
// ring at its largest, 250.
constexpr int kRingPanelWidth = 330;

} // namespace

DiskOverview::DiskOverview(QWidget* parent)
    : QWidget(parent)
{
    auto* panels = new QHBoxLayout;
    panels->setSpacing(16);
    panels->addWidget(makeRingPanel());
    panels->addWidget(makeCategoriesPanel(), 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(makeBarPanel());
    column->addLayout(panels, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QWidget* DiskOverview::makeBarPanel()
{
    bar_ = new StackedBar({}, 18);
    legend_ = new QWidget;
    // Flow installs itself as the layout of legend_; setLegend gets it back through
    // legend_->layout().
    new Flow(20, 10, legend_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(bar_);
    column->addWidget(legend_);
    auto* panel = new Panel(kCardRadius, Theme::panel, content);
    // Not fixed: Qt would cap the height at the hint taken with the legend on one line, cutting
    // off the legend's second line. The panels below take any height left.
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return panel;
}

QWidget* DiskOverview::makeRingPanel()
{
    auto* center = new QWidget;
    auto* centerColumn = new QVBoxLayout(center);
    centerColumn->setContentsMargins(0, 0, 0, 0);
    centerColumn->setSpacing(4);
    used_ = new KitText({}, Font::system(20, QFont::ExtraBold, true), Theme::textPrimary);
    usedShare_ = new KitText({}, Font::system(13), Theme::textSecondary);
    centerColumn->addWidget(used_, 0, Qt::AlignHCenter);
    centerColumn->addWidget(usedShare_, 0, Qt::AlignHCenter);
    // Donut makes center its child and positions it by hand, so center is added to no layout here.
    donut_ = new Donut(center);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(new SectionLabel(QStringLiteral("By kind")), 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(donut_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto* panel = new Panel(kCardRadius, Theme::panel, content);
    panel->setFixedWidth(kRingPanelWidth);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return panel;
}

QWidget* DiskOverview::makeCategoriesPanel()
{
    categories_ = new ScrollColumn;
    return ListCard::make(ListCard::captionHeader(QStringLiteral("Categories")), categories_);
}

// Used and free are each held at 0 or more before they are added, so a negative figure cannot
// shrink the other: 300 used and -1 free give a whole of 300, not 299.
void DiskOverview::setShares(const QList<DiskShare>& shares, qint64 usedSpace, qint64 freeSpace)
{
    // Every ratio is of what files may take, used and free together, as `df` counts; at least 1,
    // so an unreadable volume divides by 1.
    const double whole = double(std::max<qint64>(1, std::max<qint64>(0, usedSpace) + std::max<qint64>(0, freeSpace)));

    QList<StackedBar::Segment> segments;
    QList<DiskDisplay::Slice> slices;
    for (const DiskShare& share : shares) {
        segments.append({share.id, share.color, double(share.bytes)});
        // Free space has a bar segment but no arc. The ring's full turn is still `whole`, so the
        // part left over shows the bare track: with 300 used and 100 free, shares adding up to 300
        // fill three quarters of the turn.
        if (share.id != QLatin1String("free"))
            slices.append({share.color, double(share.bytes)});
    }
    bar_->setSegments(segments);
    setLegend(shares);

    donut_->setSlices(slices, whole);
    used_->setText(Format::bytes(usedSpace));
    usedShare_->setText(QStringLiteral("used \u00B7 ") + Format::percent(Engine::usedShare(usedSpace, freeSpace)));

    // Collects the rows of this call alone. A share already listed reuses its row, found by id,
    // and a share without bytes is left out.
    QHash<QString, ShareRow*> rows;
    QList<QWidget*> order;
    for (const DiskShare& share : shares) {
        if (share.bytes <= 0)
            continue;
        const double fraction = double(share.bytes) / whole;
        ShareRow* row = rows_.value(share.id);
        if (row)
            row->setShare(share.color, share.title, share.detail, share.bytes, fraction);
        else
            row = new ShareRow(share.color, share.title, share.detail, share.bytes, fraction);
        rows.insert(share.id, row);
        order.append(row);
    }
    categories_->setRows(order);
    // Replacing the whole map drops the ids left out above, so a share that comes back later gets
    // a new row, not a pointer to one no longer listed.
    rows_ = rows;
}

void DiskOverview::setLegend(const QList<DiskShare>& shares)
{
    QList<QPair<QString, QString>> entries;
    for (const DiskShare& share : shares) {
        if (share.bytes > 0)
            entries.append({share.id, Format::bytes(share.bytes)});
    }
    // Compares ids and formatted sizes, not raw bytes, so a change too small to alter a size's
    // text leaves the legend alone.
    if (entries == legendShown_)
        return;
    legendShown_ = entries;

    QLayout* flow = legend_->layout();
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here,
    // the widget first because it is reached through the item.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const DiskShare& share : shares) {
        if (share.bytes > 0)
            flow->addWidget(new LegendItem(share.color, share.title, Format::bytes(share.bytes)));
    }
}
