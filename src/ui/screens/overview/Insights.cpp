/*
 * Turns the disk index and the list of applications into three ranked lists of equal width and
 * height. Static functions map the stores' data to Entry lists and choose the text for an empty
 * one; refresh() recomputes all three whenever either store reports a change and hands them to
 * InsightList, which cuts them to the row limit and reuses its row widgets. Bars are scaled
 * against the first entry, so lists must run largest first: places() sorts for this, while the
 * other two rely on the order of their source.
 */
#include "ui/screens/overview/Insights.h"

#include "app/AppState.h"
#include "engine/disk/DiskKind.h"
#include "platform/PlatformTerms.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/DiskPalette.h"
#include "ui/components/KitText.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/LinkButton.h"
#include "ui/screens/overview/RankRow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// One list panel: its rows, or a centred text while it has none.
class InsightList : public QWidget {
public:
    InsightList(const QString& label, const QString& icon, std::function<void()> open)
    {
        empty_ = new KitText({}, Font::system(13), Theme::textSecondary);
        empty_->setCentered(true);
        empty_->setWrapping(0);
        auto* emptyBox = new QWidget;
        auto* emptyColumn = new QVBoxLayout(emptyBox);
        emptyColumn->setContentsMargins(18, 0, 18, 0);
        // Equal stretches above and below hold the text at mid-height.
        emptyColumn->addStretch(1);
        emptyColumn->addWidget(empty_);
        emptyColumn->addStretch(1);

        auto* list = new QWidget;
        rows_ = new QVBoxLayout(list);
        rows_->setContentsMargins(0, 4, 0, 0);
        rows_->setSpacing(0);
        // This stretch stays the last item and pushes the rows to the top; setEntries() inserts in
        // front of it.
        rows_->addStretch(1);

        forms_ = new QStackedWidget;
        // The order fixes the page numbers setEntries() uses: 0 is the text, 1 the rows.
        forms_->addWidget(emptyBox);
        forms_->addWidget(list);
        forms_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

        auto* link = new LinkButton(QStringLiteral("Open"));
        // The link is also the connection's context, so the callback is dropped together with it.
        QObject::connect(link, &LinkButton::clicked, link, open);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new LabeledPanel(label, icon, true, forms_, link));
    }

    // Fits the number of row widgets to the entries shown, then rewrites every row in place, so a
    // refresh of unchanged length creates and deletes nothing. With 5 entries and a limit of 3 the
    // first three appear; if only 2 entries come next, the third row is deleted.
    void setEntries(const QList<Insights::Entry>& entries, int rows, const QString& emptyText)
    {
        const QList<Insights::Entry> shown = entries.mid(0, rows);
        empty_->setText(emptyText);
        forms_->setCurrentIndex(shown.isEmpty() ? 0 : 1);
        while (shownRows_.size() < shown.size()) {
            auto* row = new RankRow({}, {}, 0, 0);
            // The current count is the index just behind the last row and before the stretch, so
            // new rows land in order.
            rows_->insertWidget(shownRows_.size(), row);
            shownRows_.append(row);
        }
        // Deleting a widget also takes it out of its layout, which keeps shownRows_ and the layout
        // in step.
        while (shownRows_.size() > shown.size())
            delete shownRows_.takeLast();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const Insights::Entry& entry = shown.at(i);
            shownRows_.at(i)->setRow(entry.color, entry.title, entry.bytes, Insights::share(entry.bytes, entries));
        }
    }

private:
    KitText* empty_;
    QVBoxLayout* rows_;
    QStackedWidget* forms_;
    // The live rows in layout order: index i here is item i of rows_.
    QList<RankRow*> shownRows_;
};

QList<Insights::Entry> Insights::places(const std::optional<DiskIndex>& index)
{
    QList<Entry> entries;
    if (!index)
        return entries;
    for (DiskKind kind : DiskKinds::allCases) {
        // The totals are indexed by the enum's numeric value, which also serves as the entry's id
        // below.
        const qint64 bytes = index->kinds.at(static_cast<std::size_t>(kind)).bytes;
        if (bytes > 0)
            entries.append(
                {QString::number(static_cast<int>(kind)), DiskKinds::title(kind), bytes, DiskKinds::color(kind)});
    }
    // The comparison is strict, as the sort requires; std::sort would not promise any order
    // between equal sizes.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.bytes > b.bytes; });
    return entries;
}

// Nothing is sorted here; an app larger than the first one would get a share above 1.
QList<Insights::Entry> Insights::largestApps(const QList<AppInfo>& apps)
{
    QList<Entry> entries;
    for (const AppInfo& app : apps)
        entries.append({app.path, app.name, app.bytes, Theme::accent});
    return entries;
}

QList<Insights::Entry> Insights::largestFiles(const std::optional<DiskIndex>& index)
{
    QList<Entry> entries;
    if (!index)
        return entries;
    // The full path is the id because file names can repeat across folders; only the name is
    // shown.
    for (const LargeFile& file : index->largeFiles)
        entries.append({file.path, QFileInfo(file.path).fileName(), file.bytes, Theme::amber});
    return entries;
}

// The first entry fills its bar: against a first entry of 200 bytes, 50 bytes give 0.25. If the
// first entry has 0 bytes, its own share is 0 / 1 = 0.
double Insights::share(qint64 bytes, const QList<Entry>& entries)
{
    const qint64 largest = entries.isEmpty() ? 1 : std::max<qint64>(1, entries.first().bytes);
    return double(bytes) / double(largest);
}

// For 5 rows this is 5 * 34 + 59 = 229 pixels.
int Insights::heightFor(int rows)
{
    return rows * rowHeight + panelChrome;
}

QString Insights::placesEmpty(bool measuring)
{
    return measuring ? QStringLiteral("Measuring the disk\u2026")
                     : QStringLiteral("Scan this ") + Platform::PlatformTerms::computer()
            + QStringLiteral(" to see where the space went.");
}

// Scanning is tested first, so a repeated survey with an empty list does not claim that no apps
// were found.
QString Insights::appsEmpty(bool scanned, bool scanning)
{
    if (scanning)
        return QStringLiteral("Sizing apps\u2026");
    return scanned
        ? QStringLiteral("No apps found")
        : QStringLiteral("Scan this ") + Platform::PlatformTerms::computer() + QStringLiteral(" to size your apps.");
}

QString Insights::filesEmpty(bool hasIndex)
{
    return hasIndex
        ? QStringLiteral("No file over 100 MB.")
        : QStringLiteral("Scan this ") + Platform::PlatformTerms::computer() + QStringLiteral(" to find large files.");
}

Insights::Insights(AppState& state, DiskStore& disk, AppsStore& apps, int rows, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , disk_(disk)
    , apps_(apps)
    , rows_(rows)
{
    // The returned callback holds its own copy of tab, because it runs long after this call has
    // ended.
    const auto opening = [this](AppTab tab) { return [this, tab] { state_.setTab(tab); }; };
    places_ = new InsightList(QStringLiteral("Where the space is"), QStringLiteral("chart.pie"), opening(AppTab::disk));
    appsList_ = new InsightList(QStringLiteral("Largest apps"), QStringLiteral("macwindow"), opening(AppTab::apps));
    files_ = new InsightList(QStringLiteral("Largest files"), QStringLiteral("doc.text"), opening(AppTab::largeFiles));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (InsightList* list : {places_, appsList_, files_})
        row->addWidget(list, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(heightFor(rows_));

    // AppState is not watched, as it is used here only to switch tabs.
    connect(&disk_, &DiskStore::changed, this, &Insights::refresh);
    connect(&apps_, &AppsStore::changed, this, &Insights::refresh);
    refresh();
}

// The height depends on the row count alone, so it changes here and not in refresh(); lists with
// fewer entries than rows keep the full height.
void Insights::setRows(int rows)
{
    if (rows == rows_)
        return;
    rows_ = rows;
    setFixedHeight(heightFor(rows_));
    refresh();
}

void Insights::refresh()
{
    // The whole list is passed and cut in setEntries(). The empty text is set each time, even
    // while its page is hidden behind rows.
    places_->setEntries(places(disk_.index()), rows_, placesEmpty(disk_.measuring()));
    appsList_->setEntries(largestApps(apps_.apps()), rows_, appsEmpty(apps_.scanned(), apps_.scanning()));
    files_->setEntries(largestFiles(disk_.index()), rows_, filesEmpty(disk_.index().has_value()));
}
