#include "ui/screens/log/LogView.h"

#include "engine/ActivityLog.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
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
        , m_view(view)
        , m_font(Font::monospaced(12))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int width = std::max(1, m_view->viewport()->width());
        const qreal height = QFontMetricsF(m_font).height() * lineCount(index.data().toString(), width);
        return QSize(width, int(std::ceil(height)) + kRowSpacing);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRectF text = QRectF(option.rect).adjusted(0, 0, 0, -kRowSpacing);
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(text, Theme::at(Theme::accent, 0.25));
        painter->setFont(m_font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(text, index.data().toString(), wrapping());
        painter->restore();
    }

private:
    // The view lays out every row again on each new line, so the lines a text wraps into are
    // remembered per width: a new line then costs one measurement, not one per row.
    int lineCount(const QString& text, int width) const
    {
        if (width != m_measuredWidth || m_lineCounts.size() > 2 * ActivityLog::capacity) {
            m_lineCounts.clear();
            m_measuredWidth = width;
        }
        const auto known = m_lineCounts.constFind(text);
        if (known != m_lineCounts.constEnd())
            return *known;
        QTextLayout layout(text, m_font);
        layout.setTextOption(wrapping());
        int lines = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        lines = std::max(1, lines);
        m_lineCounts.insert(text, lines);
        return lines;
    }

    QListView* m_view;
    QFont m_font;
    mutable int m_measuredWidth = 0;
    mutable QHash<QString, int> m_lineCounts;
};

// The list inside the card, padded on every side like the rows' column.
class LogList : public QListView {
public:
    LogList() { setViewportMargins(kPadding, kPadding, kPadding, kPadding); }
};

} // namespace

LogView::LogView(ActivityLog& log, QWidget* parent)
    : QWidget(parent)
    , m_model(new LogModel(log, this))
    , m_emptyBox(new QWidget)
    , m_list(new LogList)
{
    m_list->setModel(m_model);
    m_list->setItemDelegate(new LogRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows wrap to the width, so a new width lays them out again.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The card beneath shows through.
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);

    auto* copy = new QAction(QStringLiteral("Copy"), m_list);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &LogView::copySelection);
    m_list->addAction(copy);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* emptyColumn = new QVBoxLayout(m_emptyBox);
    emptyColumn->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    emptyColumn->addWidget(
        new KitText(QStringLiteral("Nothing yet. Run a scan."), Font::system(13), Theme::textSecondary));
    emptyColumn->addStretch(1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_emptyBox, 1);
    column->addWidget(m_list, 1);

    auto* panel = new Panel(12, Theme::panel, content);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* page = new Page(QStringLiteral("text.alignleft"), QStringLiteral("Activity log"),
                          QStringLiteral("Everything Brimwick scanned, cleaned or moved in this session"), nullptr,
                          panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // Only a change in the number of lines follows the newest; at the cap the count stays and
    // the view keeps its place. Opening the screen shows the first line.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        showEmptyOrLines();
        m_list->scrollTo(m_model->index(m_model->rowCount() - 1), QAbstractItemView::PositionAtBottom);
    });
    showEmptyOrLines();
}

void LogView::showEmptyOrLines()
{
    const bool empty = m_model->rowCount() == 0;
    m_emptyBox->setVisible(empty);
    m_list->setVisible(!empty);
}

void LogView::copySelection()
{
    QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& row : rows)
        lines.append(row.data().toString());
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}
