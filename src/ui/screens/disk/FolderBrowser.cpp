/*
 * Lets the user walk through the measured folders, as a treemap or as a list. The trail of opened
 * folders is the shared state: open extends it, cutTrail shortens it and setTrail replaces it, and
 * each then rebuilds the crumbs and calls refresh. refresh asks DiskDisplay for the level at the
 * end of the trail and picks one of four pages: busy, empty, map or list. Nothing is shown for a
 * level until display has supplied an index.
 */
#include "ui/screens/disk/FolderBrowser.h"

#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ElidedText.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HoverButton.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/ListCard.h"
#include "ui/components/RevealButton.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/SymbolView.h"
#include "ui/screens/disk/DiskDisplay.h"
#include "ui/screens/disk/FolderRow.h"
#include "ui/screens/disk/Treemap.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One step of the crumb bar: the level shown is semibold and bright, the others faint.
class Crumb : public HoverButton {
public:
    Crumb(const QString& title, bool current)
        : current_(current)
        , font_(Font::system(13.5, current ? QFont::DemiBold : QFont::Normal))
    {
        setText(title);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Rounded up, since a size cut to whole pixels could be narrower than the text.
        return QSize(int(std::ceil(Kit::textWidth(font_, text()))), int(std::ceil(Kit::lineHeight(font_))));
    }
    // A minimum width of 0 lets the layout squeeze the crumbs of a long trail instead of forcing
    // the window wider.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Kit::drawLine(painter, QRectF(rect()), font_, current_ ? Theme::textPrimary : Theme::textSecondary, text());
    }

private:
    bool current_;
    QFont font_;
};

QWidget* centred(QWidget* content)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return box;
}

} // namespace

FolderBrowser::FolderBrowser(DiskStore& disk, QWidget* parent)
    : QWidget(parent)
    , disk_(disk)
    , crumbs_(new QHBoxLayout)
    , size_(new ElidedText({}, Font::system(13), Theme::textSecondary, Qt::ElideRight))
    , level_(new QStackedWidget)
    , busy_(centred(new BusyLabel(QStringLiteral("Measuring this folder\u2026"))))
    , empty_(new EmptyState(QStringLiteral("folder"), QStringLiteral("Nothing to show"),
                            QStringLiteral("This folder is empty or ") + Platform::PlatformTerms::operatingSystem()
                                + QStringLiteral(" would not let Brimwick read it.")))
    , map_(new QWidget)
    , treemap_(new Treemap([this](const FolderNode& node) { open(node); }))
    , list_(new ScrollColumn)
{
    crumbs_->setSpacing(6);
    auto* crumbBar = new QWidget;
    crumbBar->setFixedHeight(44);
    auto* barRow = new QHBoxLayout(crumbBar);
    barRow->setContentsMargins(18, 0, 18, 0);
    barRow->setSpacing(6);
    barRow->addLayout(crumbs_);
    barRow->addStretch(1);
    barRow->addWidget(size_);

    auto* mapBox = new QVBoxLayout(map_);
    mapBox->setContentsMargins(10, 10, 10, 10);
    mapBox->addWidget(treemap_);

    // The element type is spelled out because the four pointers have different types, from which a
    // plain braced list could not deduce one.
    for (QWidget* level : std::initializer_list<QWidget*> {busy_, empty_, map_, list_})
        level_->addWidget(level);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListCard::make(crumbBar, level_));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Shows the root crumb right away, before there is an index.
    rebuildCrumbs();
}

void FolderBrowser::display(const DiskIndex& index, bool asMap)
{
    index_ = index;
    asMap_ = asMap;
    refresh();
}

void FolderBrowser::setTrail(const QList<FolderNode>& trail)
{
    trail_ = trail;
    rebuildCrumbs();
    refresh();
}

// A file is revealed and leaves the trail as it is. For a folder, the listing is requested first;
// until it is loaded, refresh shows the busy page. DiskView calls display again when the store
// changes, and that brings in the loaded level.
void FolderBrowser::open(const FolderNode& node)
{
    if (!node.isDirectory) {
        revealFile(node.path, this);
        return;
    }
    disk_.loadChildren(node);
    trail_.append(node);
    rebuildCrumbs();
    refresh();
}

// `depth` is the number of folders to keep, 0 for the roots. With three folders open, a click on
// the first one's crumb passes 1 and drops the other two; a click on the current crumb passes 3
// and changes nothing.
void FolderBrowser::cutTrail(qsizetype depth)
{
    if (depth >= trail_.size())
        return;
    trail_ = trail_.mid(0, depth);
    rebuildCrumbs();
    refresh();
}

void FolderBrowser::rebuildCrumbs()
{
    while (QLayoutItem* item = crumbs_->takeAt(0)) {
        // Later, since the crumb clicked may be among them.
        if (QWidget* widget = item->widget()) {
            // The widget lives on until the event loop deletes it, so it is hidden to keep it from
            // being drawn along with the new crumbs.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const qsizetype depth = trail_.size();
    // `at` is the trail length a crumb leads to: 0 for the root, i + 1 for trail_[i]. The crumb
    // whose `at` equals the full depth is the level shown. The click handler stores its own copy,
    // which stays right because the crumbs are rebuilt whenever the trail changes.
    const auto addCrumb = [&](const QString& title, qsizetype at) {
        auto* crumb = new Crumb(title, at == depth);
        connect(crumb, &Crumb::clicked, this, [this, at] { cutTrail(at); });
        crumbs_->addWidget(crumb);
    };
    addCrumb(QStringLiteral("This ") + Platform::PlatformTerms::computer(Platform::PlatformTerms::Capital::yes), 0);
    for (qsizetype i = 0; i < trail_.size(); ++i) {
        crumbs_->addWidget(new SymbolView(QStringLiteral("chevron.right"), 10, QFont::DemiBold, Theme::textTertiary));
        addCrumb(trail_[i].name, i + 1);
    }

    // The roots have no single folder whose size could be shown, so the text is hidden there.
    size_->setVisible(!trail_.isEmpty());
    if (!trail_.isEmpty()) {
        const FolderNode& shown = trail_.last();
        size_->setText(Format::bytes(shown.bytes) + QStringLiteral(" \u00B7 ")
                       + Format::counted(shown.files, QStringLiteral("file")));
    }
}

void FolderBrowser::refresh()
{
    if (!index_)
        return;
    const std::optional<QList<FolderNode>> level = DiskDisplay::folderLevel(*index_, trail_, disk_);
    // A missing level means the listing is not loaded yet, while an empty one means there is
    // nothing to list. The empty case has to return before showList, which reads the first node.
    if (!level) {
        level_->setCurrentWidget(busy_);
        return;
    }
    if (level->isEmpty()) {
        level_->setCurrentWidget(empty_);
        return;
    }
    if (asMap_) {
        treemap_->setNodes(*level);
        level_->setCurrentWidget(map_);
        return;
    }
    showList(*level);
    level_->setCurrentWidget(list_);
}

void FolderBrowser::showList(const QList<FolderNode>& nodes)
{
    // Rows are rebuilt only if a path, a size or the order differs, since refresh also runs for
    // store changes that do not touch this level. listed_ is kept while the map is shown, so going
    // back to the same list rebuilds nothing.
    const auto samePaths = [&] {
        if (!listed_ || listed_->size() != nodes.size())
            return false;
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if ((*listed_)[i].path != nodes[i].path || (*listed_)[i].bytes != nodes[i].bytes)
                return false;
        }
        return true;
    };
    if (samePaths())
        return;
    listed_ = nodes;
    // Takes the first node as the largest, so this relies on the nodes being sorted by size,
    // largest first.
    const qint64 largest = nodes.first().bytes;
    QList<QWidget*> rows;
    rows.reserve(nodes.size());
    for (const FolderNode& node : nodes)
        rows.append(new FolderRow(node, largest, [this](const FolderNode& opened) { open(opened); }));
    list_->setRows(rows);
}
