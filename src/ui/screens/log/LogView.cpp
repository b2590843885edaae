#include "ui/screens/log/LogView.h"

#include "engine/common/ActivityLog.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ScrollColumn.h"
#include "ui/screens/log/LogDisplay.h"
#include "ui/screens/log/LogModel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPadding = 18;
constexpr int kRowSpacing = 3;

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Draws each line in the log's monospaced face, wrapped to the width of the view, with the
// row spacing below it. Only rows in view are ever drawn.
class LogRowDelegate : public QStyledItemDelegate {
public:
    LogRowDelegate(QListView* view)
        : QStyledItemDelegate(view)
        , view_(view)
        , font_(Font::monospaced(12))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int width = std::max(1, view_->viewport()->width());
        const qreal height = QFontMetricsF(font_).height() * lineCount(index.data().toString(), width);
        return QSize(width, int(std::ceil(height)) + kRowSpacing);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRectF text = QRectF(option.rect).adjusted(0, 0, 0, -kRowSpacing);
        const QString line = index.data().toString();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(text, LogDisplay::selectionFill());
        painter->setFont(font_);
        painter->setPen(selected ? LogDisplay::selectedColorOf(line) : index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(text, line, wrapping());
        painter->restore();
    }

private:
    // The view lays out every row again on each new line, so the lines a text wraps into are
    // remembered per width: a new line then costs one measurement, not one per row.
    int lineCount(const QString& text, int width) const
    {
        if (width != measuredWidth_ || lineCounts_.size() > 2 * ActivityLog::capacity) {
            lineCounts_.clear();
            measuredWidth_ = width;
        }
        const auto known = lineCounts_.constFind(text);
        if (known != lineCounts_.constEnd())
            return *known;
        QTextLayout layout(text, font_);
        layout.setTextOption(wrapping());
        int lines = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        lines = std::max(1, lines);
        lineCounts_.insert(text, lines);
        return lines;
    }

    QListView* view_;
    QFont font_;
    mutable int measuredWidth_ = 0;
    mutable QHash<QString, int> lineCounts_;
};

// The list inside the card, padded on every side like the rows' column.
class LogList : public QListView {
public:
    LogList() { setViewportMargins(kPadding, kPadding, kPadding, kPadding); }
};

} // namespace

LogView::LogView(ActivityLog& log, QWidget* parent)
    : QWidget(parent)
    , model_(new LogModel(log, this))
    , emptyBox_(new QWidget)
    , list_(new LogList)
{
    list_->setModel(model_);
    list_->setAccessibleName(QStringLiteral("Activity log"));
    list_->setItemDelegate(new LogRowDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollColumn::useSlimIndicator(*list_);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows wrap to the width, so a new width lays them out again.
    list_->setResizeMode(QListView::Adjust);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The card beneath shows through.
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);

    auto* copy = new QAction(QStringLiteral("Copy"), list_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &LogView::copySelection);
    list_->addAction(copy);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* emptyColumn = new QVBoxLayout(emptyBox_);
    emptyColumn->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    emptyColumn->addWidget(
        new KitText(QStringLiteral("Nothing yet. Run a scan."), Font::system(13), Theme::textSecondary));
    emptyColumn->addStretch(1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(emptyBox_, 1);
    column->addWidget(list_, 1);

    auto* panel = new Panel(12, Theme::panel, content);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* page
        = new Page(QStringLiteral("text.alignleft"), QStringLiteral("Activity log"),
                   QStringLiteral("Everything Brimwick scanned, cleaned or moved in this session"), nullptr, panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // Only a change in the number of lines follows the newest; at the cap the count stays and
    // the view keeps its place. Opening the screen shows the first line.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        showEmptyOrLines();
        list_->scrollTo(model_->index(model_->rowCount() - 1), QAbstractItemView::PositionAtBottom);
    });
    showEmptyOrLines();
}

void LogView::showEmptyOrLines()
{
    const bool empty = model_->rowCount() == 0;
    emptyBox_->setVisible(empty);
    list_->setVisible(!empty);
}

void LogView::copySelection()
{
    QModelIndexList rows = list_->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& row : rows)
        lines.append(row.data().toString());
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}
