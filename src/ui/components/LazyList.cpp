#include "ui/components/LazyList.h"

#include "ui/Theme.h"
#include "ui/components/ScrollColumn.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The rows' canvas: as tall as every row, and drawing the rules, made or not.
class RuledCanvas : public QWidget {
public:
    // The rule's top edge for each ruled row, in list order.
    void setRules(QList<int> rules)
    {
        rules_ = std::move(rules);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect area = event->rect();
        for (auto at = std::lower_bound(rules_.cbegin(), rules_.cend(), area.top());
             at != rules_.cend() && *at <= area.bottom(); ++at)
            painter.fillRect(QRect(0, *at, width(), 1), Theme::line);
    }

private:
    QList<int> rules_;
};

} // namespace

LazyList::LazyList(QWidget* parent)
    : QScrollArea(parent)
    , canvas_(new RuledCanvas)
{
    // Tab goes on to the rows inside; the list scrolls to each.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollColumn::useSlimIndicator(*this);
    setWidget(canvas_);
    viewport()->setAutoFillBackground(false);
    canvas_->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyList::buildVisible);
    tops_ = {0};
}

void LazyList::setRows(Rows rows)
{
    rows_ = std::move(rows);
    tops_.clear();
    tops_.reserve(rows_.count + 1);
    indexOf_.clear();
    indexOf_.reserve(rows_.count);
    QList<int> rules;
    int top = 0;
    for (qsizetype index = 0; index < rows_.count; ++index) {
        tops_.append(top);
        indexOf_.insert(rows_.key(index), index);
        top += rows_.height(index);
        if (!rows_.ruled || rows_.ruled(index)) {
            rules.append(top);
            top += 1;
        }
    }
    tops_.append(top);
    static_cast<RuledCanvas*>(canvas_)->setRules(std::move(rules));

    for (auto at = built_.begin(); at != built_.end();) {
        const auto index = indexOf_.constFind(at.key());
        if (index == indexOf_.cend() || (rows_.reuse && !rows_.reuse(at.value(), *index))) {
            drop(at.value(), false);
            at = built_.erase(at);
        } else {
            ++at;
        }
    }
    place();
}

QList<QWidget*> LazyList::builtRows() const
{
    QList<std::pair<qsizetype, QWidget*>> ordered;
    for (auto at = built_.cbegin(); at != built_.cend(); ++at)
        ordered.append({indexOf_.value(at.key()), at.value()});
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    QList<QWidget*> rows;
    for (const auto& [index, row] : ordered)
        rows.append(row);
    return rows;
}

QWidget* LazyList::builtRow(qsizetype index) const
{
    if (index < 0 || index >= rows_.count)
        return nullptr;
    return built_.value(rows_.key(index));
}

bool LazyList::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    // The indicator comes and goes with the rows' height, and the view narrows with it.
    if (event->type() == QEvent::Resize)
        place();
    return handled;
}

void LazyList::place()
{
    canvas_->resize(viewport()->width(), tops_.last());
    for (auto at = built_.cbegin(); at != built_.cend(); ++at)
        at.value()->setGeometry(rowRect(indexOf_.value(at.key())));
    buildVisible();
}

void LazyList::buildVisible()
{
    if (rows_.count == 0)
        return;
    const int top = verticalScrollBar()->value();
    const qsizetype first = rowAt(top - margin);
    const qsizetype last = rowAt(top + viewport()->height() + margin);
    for (auto at = built_.begin(); at != built_.end();) {
        const qsizetype index = indexOf_.value(at.key());
        if (index < first || index > last) {
            drop(at.value(), true);
            at = built_.erase(at);
        } else {
            ++at;
        }
    }
    // From the bottom up, so each row made can go before the one that follows it: Tab visits
    // the rows in the canvas's order, which is otherwise the order they were made in.
    QWidget* following = nullptr;
    for (qsizetype index = last; index >= first; --index) {
        const QString key = rows_.key(index);
        if (QWidget* kept = built_.value(key)) {
            following = kept;
            continue;
        }
        QWidget* row = rows_.make(index);
        row->setParent(canvas_);
        if (following)
            row->stackUnder(following);
        row->setGeometry(rowRect(index));
        row->show();
        built_.insert(key, row);
        following = row;
    }
}

void LazyList::drop(QWidget* row, bool scrolledAway)
{
    // A row scrolled away with the focus would pass it on along the focus chain, and the scroll
    // area would scroll the next row back into view, away from where the list was scrolled: the
    // list keeps the focus instead. A row dropped because its row changed is made again, and the
    // focus follows it there.
    if (scrolledAway && row->isAncestorOf(QApplication::focusWidget()))
        setFocus();
    // Later, since the row may be the one whose click led here.
    row->hide();
    row->deleteLater();
}

qsizetype LazyList::rowAt(int y) const
{
    const auto after = std::upper_bound(tops_.cbegin(), tops_.cend() - 1, y);
    return std::clamp<qsizetype>(after - tops_.cbegin() - 1, 0, rows_.count - 1);
}

QRect LazyList::rowRect(qsizetype index) const
{
    return QRect(0, tops_.at(index), canvas_->width(), rows_.height(index));
}
