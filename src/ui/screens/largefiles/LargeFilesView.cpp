/*
 * Shows the store's large files and passes the user's actions back to it. The slider, ticks,
 * measure button and Trash button act on DiskStore, whose changed signal runs refresh, and refresh
 * updates the screen from the store's current values. The sort order is kept here instead, so
 * changing it calls refresh directly. Header controls and list are built before the first refresh,
 * which uses them without null checks. A move to the Trash waits for a confirmation and goes ahead
 * only if the selection is still the one asked about.
 */
#include "ui/screens/largefiles/LargeFilesView.h"

#include "engine/common/Format.h"
#include "stores/DiskStore.h"
#include "stores/FlowOwner.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/CheckBox.h"
#include "ui/components/CheckButton.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/ElidedText.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitSlider.h"
#include "ui/components/KitText.h"
#include "ui/components/ListCard.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/Segmented.h"
#include "ui/screens/largefiles/LargeFileRow.h"
#include "ui/screens/largefiles/LargeFilesDisplay.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QStackedWidget>

namespace {

const QString kEmptyMessage = QStringLiteral(
    "Files inside apps, ~/Library and tool folders are left out: this list is only files you put there yourself.");

// What a row shows of a file, so a file measured again with another size gets a new row.
QString rowKey(const LargeFile& file)
{
    return file.path + QLatin1Char('\n') + QString::number(file.bytes) + QLatin1Char('\n')
        + QString::number(file.modified.toMSecsSinceEpoch());
}

// A width of 0 or less returns the bare label at its natural size. A positive width wraps it in a
// frame of that width, where the leading stretch pushes the label to the right, above the
// right-aligned values of the rows.
QWidget* sectionLabel(const QString& text, int width)
{
    auto* label = new SectionLabel(text);
    if (width <= 0)
        return label;
    auto* frame = new QWidget;
    frame->setFixedWidth(width);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(label);
    return frame;
}

} // namespace

LargeFilesView::LargeFilesView(DiskStore& disk, QWidget* parent)
    : QWidget(parent)
    , disk_(disk)
{
    empty_ = new Panel(12, Theme::panel);
    listPanel_ = makeList();
    body_ = ScreenFrame::body({empty_, listPanel_});

    page_ = new Page(QStringLiteral("doc.text"), QStringLiteral("Large Files"), {}, makeHeaderControls(), body_);
    ScreenFrame::fill(this, page_);

    connect(&disk, &DiskStore::changed, this, &LargeFilesView::refresh);
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    // Each entry pairs a check for running work with the words for its end. The words are built
    // when the function is called, so they carry the store's figures of that moment.
    announcer->add([this] { return disk_.measuring(); },
                   [this] {
                       return LargeFilesDisplay::scanFinished(disk_.index(), disk_.largeFiles().size(),
                                                              disk_.largeThreshold(), disk_.largeFilesBytes());
                   });
    announcer->add([this] { return disk_.trashing(); },
                   [this] { return LargeFilesDisplay::movedText(disk_.movedBytes()); });
    // Connected after refresh: Qt calls slots in the order they were connected, so the screen is
    // already up to date when the announcer follows the same change.
    connect(&disk, &DiskStore::changed, announcer, &ResultAnnouncer::follow);
}

QWidget* LargeFilesView::makeHeaderControls()
{
    slider_ = new KitSlider;
    // The slider moves over indexes into the threshold steps, not over bytes, so unevenly spaced
    // sizes still get evenly spaced stops.
    slider_->setRange(0, int(DiskStore::thresholdSteps.size()) - 1);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setFixedWidth(170);
    slider_->setAccessibleName(QStringLiteral("Over"));
    connect(slider_, &QSlider::valueChanged, this,
            [this](int position) { disk_.setLargeThreshold(LargeFilesDisplay::thresholdAt(position)); });
    thresholdText_ = new ElidedText({}, Font::system(13.5, QFont::DemiBold), Theme::textPrimary, Qt::ElideRight);
    thresholdText_->setFixedWidth(64);

    thresholdControls_ = new QWidget;
    auto* threshold = new QHBoxLayout(thresholdControls_);
    threshold->setContentsMargins(0, 0, 0, 0);
    threshold->setSpacing(14);
    threshold->addWidget(new KitText(QStringLiteral("Over"), Font::system(13), Theme::textSecondary));
    threshold->addWidget(slider_);
    threshold->addWidget(thresholdText_);

    busy_ = new BusyLabel(QStringLiteral("Measuring\u2026"));
    measure_ = new RunButton(QStringLiteral("Find large files"), QStringLiteral("Scan again"),
                             QStringLiteral("arrow.counterclockwise"));
    connect(measure_, &RunButton::clicked, this, [this] { disk_.measure(); });
    return headerControls({thresholdControls_, busy_, measure_});
}

QWidget* LargeFilesView::makeList()
{
    allBox_ = new CheckBox;
    auto* all = new CheckButton(allBox_);
    all->setToolTip(QStringLiteral("Tick every file in the list"));
    connect(all, &QAbstractButton::clicked, this, &LargeFilesView::toggleAll);

    auto* header = new QWidget;
    header->setFixedHeight(42);
    header->setAutoFillBackground(true);
    QPalette raised = header->palette();
    raised.setColor(QPalette::Window, Theme::raised);
    header->setPalette(raised);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 0, 18, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(all);
    headerRow->addWidget(sectionLabel(QStringLiteral("Name"), 0));
    headerRow->addStretch(1);
    // The widths 110 and 90 repeat those of the date and size columns in LargeFileRow.
    headerRow->addWidget(sectionLabel(QStringLiteral("Modified"), 110));
    headerRow->addWidget(sectionLabel(QStringLiteral("Size"), 90));

    list_ = new ScrollColumn;

    order_ = new Segmented({{false, QStringLiteral("By size")}, {true, QStringLiteral("By name")}}, false);
    // The store knows nothing of the order and sends no signal for it, so the list has to be
    // refreshed here.
    connect(order_, &Segmented::selectionChanged, this, [this](const QVariant& value) {
        byName_ = value.toBool();
        refresh();
    });
    footer_ = new KitText({}, Font::system(13), Theme::textSecondary);
    trash_ = new KitButton(QStringLiteral("Move to Trash"), QStringLiteral("trash"), KitButton::Kind::primary);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(trash_, &KitButton::clicked, this, [this] { confirmTrash(); });
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 14, 14, 14);
    footerRow->setSpacing(14);
    footerRow->addWidget(order_);
    footerRow->addWidget(footer_, 1);
    footerRow->addWidget(trash_);
    return ListCard::make(header, list_, footer);
}

void LargeFilesView::toggleAll()
{
    const QList<LargeFile> listed = LargeFilesDisplay::files(disk_.largeFiles(), byName_);
    // Comparing counts is enough only while the selection holds nothing outside the list. With 5
    // files listed, 2 ticked leads to all 5 being ticked, and a second click clears them.
    if (disk_.selectedFiles().size() == listed.size()) {
        disk_.setSelectedFiles({});
        return;
    }
    QSet<QString> paths;
    for (const LargeFile& file : listed)
        paths.insert(file.path);
    disk_.setSelectedFiles(paths);
}

QCoro::Task<> LargeFilesView::confirmTrash()
{
    // A copy, not a reference, because it must still hold the selection that was asked about after
    // the alert closes.
    const QSet<QString> ticked = disk_.selectedFiles();
    if (ticked.isEmpty())
        co_return;
    // The window or the store can be destroyed while the alert is open. These two are created
    // before the wait and asked first after it, so that disk_ is not touched once either is gone.
    const FlowOwner view(this);
    const FlowOwner store(&disk_);
    QCoro::Task<bool> asking = ConfirmAlert::ask(this,
                                                 {LargeFilesDisplay::confirmationTitle(ticked.size()),
                                                  LargeFilesDisplay::confirmationMessage(disk_.selectedBytes()),
                                                  QStringLiteral("Move to Trash")});
    const bool confirmed = co_await asking;
    // Ticks changed under the open alert (an assistive tool can press the rows) were not what
    // was confirmed.
    if (view.gone() || store.gone() || !confirmed || disk_.selectedFiles() != ticked)
        co_return;
    // Takes no list of files and so works on the store's own selection, which is why that
    // selection had to be compared with the confirmed one just before.
    disk_.trashSelected();
}

void LargeFilesView::showEmptyState(const QString& icon, const QString& title)
{
    // refresh comes here on each store change while the list is empty, so the content is replaced
    // only when icon or title differ. The message is constant and needs no comparing. The first
    // call always builds, as emptyShown_ starts without entries.
    const QStringList shown {icon, title};
    if (shown == emptyShown_)
        return;
    emptyShown_ = shown;
    empty_->setContent(new EmptyState(icon, title, kEmptyMessage));
}

void LargeFilesView::refresh()
{
    const std::optional<DiskIndex>& index = disk_.index();
    const bool measuring = disk_.measuring();
    const qint64 threshold = disk_.largeThreshold();
    const QList<LargeFile> listed = LargeFilesDisplay::files(disk_.largeFiles(), byName_);
    const qsizetype ticked = disk_.selectedFiles().size();

    page_->header()->setSubtitle(LargeFilesDisplay::subtitle(index, listed.size(), threshold, disk_.largeFilesBytes()));
    // The threshold can be chosen only once there is a measurement to filter.
    thresholdControls_->setVisible(index.has_value());
    {
        // Without the blocker, setValue could emit valueChanged and write back to the store in the
        // middle of a refresh. A threshold that is not one of the steps is shown at the default's
        // position, and the echo would then replace it with the default.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(LargeFilesDisplay::stepIndex(threshold));
    }
    thresholdText_->setText(Format::bytes(threshold));
    slider_->setValueText(thresholdText_->text());
    busy_->setVisible(measuring);
    measure_->setState(index.has_value(), measuring);

    // This branch returns early, so the hidden list keeps its old rows, ticks and footer. They are
    // brought up to date by the next refresh that has files to show.
    if (listed.isEmpty()) {
        const QString icon = index ? QStringLiteral("checkmark.seal") : QStringLiteral("doc.text");
        QString title;
        // Running work is tested first, so a repeated measurement with an empty list says it is
        // measuring instead of claiming there is nothing over the threshold.
        if (measuring)
            title = QStringLiteral("Measuring the disk\u2026");
        else if (!index)
            title = QStringLiteral("Not measured yet");
        else
            title = QStringLiteral("Nothing over ") + Format::bytes(threshold);
        showEmptyState(icon, title);
        body_->setCurrentWidget(empty_);
        return;
    }
    body_->setCurrentWidget(listPanel_);

    QStringList keys;
    for (const LargeFile& file : listed)
        keys.append(rowKey(file));
    // Ticks are not part of the keys, so ticking a file leaves the rows in place. A changed order,
    // size, date or set of files comes in here.
    if (keys != listed_) {
        // Rows are kept by what they show, so a new order moves them rather than making them again.
        QHash<QString, LargeFileRow*> rows;
        QList<QWidget*> order;
        for (qsizetype i = 0; i < listed.size(); ++i) {
            // Looks in the previous map while the new one is filled. If a file's size changed, its
            // old key finds no use and a new row is made, while the unchanged files keep theirs.
            LargeFileRow* row = rows_.value(keys[i]);
            if (!row)
                row = new LargeFileRow(disk_, listed[i]);
            rows.insert(keys[i], row);
            order.append(row);
        }
        list_->setRows(order);
        // Replaced together with the rows on screen, so that no pointer to a row that was left out
        // remains in the map for the loop below.
        rows_ = rows;
        listed_ = keys;
    }
    // Rows do not listen to the store themselves, so their ticks are set here on each refresh,
    // whether or not the rows changed.
    for (LargeFileRow* row : std::as_const(rows_))
        row->refresh();

    allBox_->setMark(LargeFilesDisplay::allMark(ticked, listed.size()));
    footer_->setText(LargeFilesDisplay::footerText(ticked, disk_.selectedBytes()));
    trash_->setEnabled(ticked > 0);
}
