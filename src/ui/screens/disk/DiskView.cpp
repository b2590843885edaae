#include "ui/screens/disk/DiskView.h"

#include "app/AppState.h"
#include "engine/Format.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/EmptyState.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/Segmented.h"
#include "ui/screens/disk/AccessNote.h"
#include "ui/screens/disk/DiskOverview.h"
#include "ui/screens/disk/DiskPalette.h"
#include "ui/screens/disk/FileTypes.h"
#include "ui/screens/disk/FolderBrowser.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/ScreenFrame.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr std::array<DiskView::Mode, 4> kModes{DiskView::Mode::overview, DiskView::Mode::map,
                                               DiskView::Mode::folders, DiskView::Mode::types};

QList<Segmented::Option> modeOptions()
{
    return {
        {toRaw(DiskView::Mode::overview), QStringLiteral("Overview"), QStringLiteral("square.grid.2x2")},
        {toRaw(DiskView::Mode::map), QStringLiteral("Map"), QStringLiteral("rectangle.split.2x2")},
        {toRaw(DiskView::Mode::folders), QStringLiteral("Folders"), QStringLiteral("folder")},
        {toRaw(DiskView::Mode::types), QStringLiteral("File types"), QStringLiteral("doc")},
    };
}

const QString kEmptyMessage = QStringLiteral(
    "One pass over your home folder, apps and shared folders. It reads sizes only and takes a few seconds.");

qint64 measuredBytes(const DiskIndex& index)
{
    qint64 total = 0;
    for (const DiskIndex::Stat& kind : index.kinds)
        total += kind.bytes;
    return total;
}

} // namespace

QString toRaw(DiskView::Mode mode)
{
    switch (mode) {
    case DiskView::Mode::overview: return QStringLiteral("overview");
    case DiskView::Mode::map: return QStringLiteral("map");
    case DiskView::Mode::folders: return QStringLiteral("folders");
    case DiskView::Mode::types: return QStringLiteral("types");
    }
    return {};
}

template <>
std::optional<DiskView::Mode> fromRaw<DiskView::Mode>(const QString& raw)
{
    for (DiskView::Mode mode : kModes) {
        if (toRaw(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

DiskView::DiskView(AppState& state, Mode startMode, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , mode_(startMode)
{
    empty_ = new Panel(12, Theme::panel);

    overview_ = new DiskOverview;
    browser_ = new FolderBrowser(state.disk());
    fileTypes_ = new FileTypes;
    modeViews_ = new QStackedWidget;
    modeViews_->addWidget(overview_);
    modeViews_->addWidget(browser_);
    modeViews_->addWidget(fileTypes_);
    note_ = new AccessNote;

    measured_ = new QWidget;
    auto* column = new QVBoxLayout(measured_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(modeViews_, 1);
    column->addWidget(note_);

    body_ = ScreenFrame::body({empty_, measured_});

    page_ = new Page(QStringLiteral("chart.pie"), QStringLiteral("Disk"), {}, makeHeaderControls(), body_);
    ScreenFrame::fill(this, page_);

    const std::optional<DiskIndex>& index = state.disk().index();
    if (index)
        shownDate_ = index->date;
    connect(&state, &AppState::changed, this, &DiskView::refresh);
    connect(&state.disk(), &DiskStore::changed, this, &DiskView::refresh);
    refresh();
}

QWidget* DiskView::makeHeaderControls()
{
    modes_ = new Segmented(modeOptions(), toRaw(mode_));
    connect(modes_, &Segmented::selectionChanged, this, [this](const QVariant& value) {
        if (const auto mode = fromRaw<Mode>(value.toString()))
            setMode(*mode);
    });
    busy_ = new BusyLabel(QStringLiteral("Measuring\u2026"));
    measure_ = new RunButton(QStringLiteral("Measure this disk"), QStringLiteral("Measure again"),
                              QStringLiteral("arrow.triangle.2.circlepath"));
    connect(measure_, &RunButton::clicked, this, [this] { state_.disk().measure(); });
    return headerControls({modes_, busy_, measure_});
}

void DiskView::setMode(Mode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    modes_->setSelection(toRaw(mode));
    refresh();
}

DiskView::Mode DiskView::modeFromArgument(const std::optional<QString>& value)
{
    if (!value)
        return Mode::overview;
    return fromRaw<Mode>(*value).value_or(Mode::overview);
}

QString DiskView::subtitle(const std::optional<DiskIndex>& index, qint64 totalSpace, qint64 freeSpace,
                           const QDateTime& now)
{
    if (!index)
        return QStringLiteral("See what is taking the space on this Mac");
    qint64 files = 0;
    for (const DiskIndex::Stat& kind : index->kinds)
        files += kind.files;
    return Format::bytes(totalSpace - freeSpace) + QStringLiteral(" used of ") + Format::bytes(totalSpace)
        + QStringLiteral(" \u00B7 ") + Format::count(files) + QStringLiteral(" files \u00B7 measured ")
        + Format::ago(index->date, now) + QStringLiteral(" in ") + QString::asprintf("%.1f", index->duration)
        + QStringLiteral(" s");
}

QList<DiskShare> DiskView::shares(const DiskIndex& index, qint64 totalSpace, qint64 freeSpace)
{
    QList<DiskShare> result;
    for (DiskKind kind : DiskKinds::allCases) {
        const DiskIndex::Stat& stat = index.kinds[std::size_t(toRaw(kind))];
        result.append({DiskKinds::title(kind), DiskKinds::title(kind), DiskKinds::color(kind), stat.bytes,
                       DiskKinds::description(kind) + QStringLiteral(" \u00B7 ") + Format::count(stat.files)
                           + QStringLiteral(" files")});
    }
    const qint64 difference = totalSpace - freeSpace;
    const qint64 used = difference < 1 ? 0 : difference;
    const qint64 unmeasured = used - measuredBytes(index);
    result.append({QStringLiteral("system"), QStringLiteral("System & not scanned"), Theme::at(Qt::white, 0.28),
                   unmeasured < 1 ? 0 : unmeasured,
                   QStringLiteral("macOS, snapshots, other users and folders not measured")});
    result.append({QStringLiteral("free"), QStringLiteral("Free"), Theme::track, freeSpace,
                   QStringLiteral("Available space")});
    return result;
}

void DiskView::showEmptyState(bool measuring)
{
    if (emptyMeasuring_ == measuring)
        return;
    emptyMeasuring_ = measuring;
    const QString icon = QStringLiteral("chart.pie");
    if (measuring) {
        empty_->setContent(new EmptyState(icon, QStringLiteral("Measuring the disk\u2026"), kEmptyMessage));
        return;
    }
    empty_->setContent(new EmptyState(icon, QStringLiteral("Not measured yet"), kEmptyMessage,
                                       QStringLiteral("Measure this disk"), [this] { state_.disk().measure(); }));
}

void DiskView::refresh()
{
    const DiskStore& disk = state_.disk();
    const std::optional<DiskIndex>& index = disk.index();
    const bool measuring = disk.measuring();
    const qint64 total = state_.totalSpace();
    const qint64 free = state_.freeSpace();

    page_->header()->setSubtitle(subtitle(index, total, free));
    modes_->setVisible(index.has_value());
    busy_->setVisible(measuring);
    measure_->setState(index.has_value(), measuring);

    // A new measurement (or none) sends the folder browser back to the top.
    const std::optional<QDateTime> date = index ? std::optional<QDateTime>(index->date) : std::nullopt;
    if (date != shownDate_) {
        shownDate_ = date;
        browser_->setTrail({});
    }

    if (!index) {
        showEmptyState(measuring);
        body_->setCurrentWidget(empty_);
        return;
    }
    body_->setCurrentWidget(measured_);
    switch (mode_) {
    case Mode::overview:
        overview_->setShares(shares(*index, total, free), total, free);
        modeViews_->setCurrentWidget(overview_);
        break;
    case Mode::map:
    case Mode::folders:
        browser_->display(*index, mode_ == Mode::map);
        modeViews_->setCurrentWidget(browser_);
        break;
    case Mode::types:
        fileTypes_->setIndex(*index);
        modeViews_->setCurrentWidget(fileTypes_);
        break;
    }
    note_->setFolders(index->skipped, index->denied);
}
