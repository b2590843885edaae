#include "ui/screens/disk/FolderBrowser.h"

#include "engine/Format.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HoverButton.h"
#include "ui/components/KitPaint.h"
#include "ui/components/SymbolView.h"
#include "ui/components/ElidedText.h"
#include "ui/screens/disk/FolderRow.h"
#include "ui/components/ListCard.h"
#include "ui/components/RevealButton.h"
#include "ui/components/ScrollColumn.h"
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
        : m_current(current)
        , m_font(Font::system(13.5, current ? QFont::DemiBold : QFont::Normal))
    {
        setText(title);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        return QSize(int(std::ceil(Kit::textWidth(m_font, text()))), int(std::ceil(Kit::lineHeight(m_font))));
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Kit::drawLine(painter, QRectF(rect()), m_font, m_current ? Theme::textPrimary : Theme::textSecondary,
                      text());
    }

private:
    bool m_current;
    QFont m_font;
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
    , m_disk(disk)
    , m_crumbs(new QHBoxLayout)
    , m_size(new ElidedText({}, Font::system(13), Theme::textSecondary, Qt::ElideRight))
    , m_level(new QStackedWidget)
    , m_busy(centred(new BusyLabel(QStringLiteral("Measuring this folder\u2026"))))
    , m_empty(new EmptyState(QStringLiteral("folder"), QStringLiteral("Nothing to show"),
                             QStringLiteral("This folder is empty or macOS would not let Brimwick read it.")))
    , m_map(new QWidget)
    , m_treemap(new Treemap([this](const FolderNode& node) { open(node); }))
    , m_list(new ScrollColumn)
{
    m_crumbs->setSpacing(6);
    auto* crumbBar = new QWidget;
    crumbBar->setFixedHeight(44);
    auto* barRow = new QHBoxLayout(crumbBar);
    barRow->setContentsMargins(18, 0, 18, 0);
    barRow->setSpacing(6);
    barRow->addLayout(m_crumbs);
    barRow->addStretch(1);
    barRow->addWidget(m_size);

    auto* mapBox = new QVBoxLayout(m_map);
    mapBox->setContentsMargins(10, 10, 10, 10);
    mapBox->addWidget(m_treemap);

    for (QWidget* level : std::initializer_list<QWidget*>{m_busy, m_empty, m_map, m_list})
        m_level->addWidget(level);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListCard::make(crumbBar, m_level));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rebuildCrumbs();
}

void FolderBrowser::display(const DiskIndex& index, bool asMap)
{
    m_index = index;
    m_asMap = asMap;
    refresh();
}

void FolderBrowser::setTrail(const QList<FolderNode>& trail)
{
    m_trail = trail;
    rebuildCrumbs();
    refresh();
}

void FolderBrowser::open(const FolderNode& node)
{
    if (!node.isDirectory) {
        revealFile(node.path, this);
        return;
    }
    m_disk.loadChildren(node);
    m_trail.append(node);
    rebuildCrumbs();
    refresh();
}

void FolderBrowser::cutTrail(qsizetype depth)
{
    if (depth >= m_trail.size())
        return;
    m_trail = m_trail.mid(0, depth);
    rebuildCrumbs();
    refresh();
}

std::optional<QList<FolderNode>> FolderBrowser::nodes(const DiskIndex& index, const QList<FolderNode>& trail,
                                                      const DiskStore& disk)
{
    if (trail.isEmpty())
        return index.roots;
    return disk.children(trail.last());
}

void FolderBrowser::rebuildCrumbs()
{
    while (QLayoutItem* item = m_crumbs->takeAt(0)) {
        // Later, since the crumb clicked may be among them.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const qsizetype depth = m_trail.size();
    const auto addCrumb = [&](const QString& title, qsizetype at) {
        auto* crumb = new Crumb(title, at == depth);
        connect(crumb, &Crumb::clicked, this, [this, at] { cutTrail(at); });
        m_crumbs->addWidget(crumb);
    };
    addCrumb(QStringLiteral("This Mac"), 0);
    for (qsizetype i = 0; i < m_trail.size(); ++i) {
        m_crumbs->addWidget(new SymbolView(QStringLiteral("chevron.right"), 10, QFont::DemiBold, Theme::textTertiary));
        addCrumb(m_trail[i].name, i + 1);
    }

    m_size->setVisible(!m_trail.isEmpty());
    if (!m_trail.isEmpty()) {
        const FolderNode& shown = m_trail.last();
        m_size->setText(Format::bytes(shown.bytes) + QStringLiteral(" \u00B7 ") + Format::count(shown.files)
                        + QStringLiteral(" files"));
    }
}

void FolderBrowser::refresh()
{
    if (!m_index)
        return;
    const std::optional<QList<FolderNode>> level = nodes(*m_index, m_trail, m_disk);
    if (!level) {
        m_level->setCurrentWidget(m_busy);
        return;
    }
    if (level->isEmpty()) {
        m_level->setCurrentWidget(m_empty);
        return;
    }
    if (m_asMap) {
        m_treemap->setNodes(*level);
        m_level->setCurrentWidget(m_map);
        return;
    }
    showList(*level);
    m_level->setCurrentWidget(m_list);
}

void FolderBrowser::showList(const QList<FolderNode>& nodes)
{
    const auto samePaths = [&] {
        if (!m_listed || m_listed->size() != nodes.size())
            return false;
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if ((*m_listed)[i].path != nodes[i].path || (*m_listed)[i].bytes != nodes[i].bytes)
                return false;
        }
        return true;
    };
    if (samePaths())
        return;
    m_listed = nodes;
    const qint64 largest = nodes.first().bytes;
    QList<QWidget*> rows;
    rows.reserve(nodes.size());
    for (const FolderNode& node : nodes)
        rows.append(new FolderRow(node, largest, [this](const FolderNode& opened) { open(opened); }));
    m_list->setRows(rows);
}
