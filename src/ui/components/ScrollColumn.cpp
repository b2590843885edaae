/*
 * Keeps a vertical layout of rows, their rules and a closing stretch in step with the list given
 * to setRows. Rows missing from a new list go first, together with their rules; then place walks
 * the layout from the top and moves what stands in the wrong position. rules_ ties a rule to its
 * row, so both steps can find it.
 */
#include "ui/components/ScrollColumn.h"

#include "ui/components/Rule.h"

#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace {

// A slim indicator like the platform's, rather than the toolkit's bar with arrows.
const char* const kIndicatorStyle = R"(
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 0 2px 0; }
QScrollBar::handle:vertical { background: rgba(255, 255, 255, 56); border-radius: 3px; min-height: 28px;
                              margin: 0 2px 0 2px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

} // namespace

ScrollColumn::ScrollColumn(QWidget* parent)
    : QScrollArea(parent)
    , list_(new QWidget)
    , column_(new QVBoxLayout(list_))
{
    // Tab goes on to the rows inside; the list scrolls to each.
    setFocusPolicy(Qt::NoFocus);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The stretch stays the last item, since rows and rules are inserted before it, and keeps a
    // short list at the top.
    column_->addStretch(1);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useSlimIndicator(*this);
    setWidget(list_);
    // The card beneath shows through.
    viewport()->setAutoFillBackground(false);
    // setWidget turns this on for the widget it is given, so it has to be switched off afterwards.
    list_->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScrollColumn::useSlimIndicator(QAbstractScrollArea& area)
{
    area.verticalScrollBar()->setStyleSheet(QString::fromLatin1(kIndicatorStyle));
}

void ScrollColumn::setRuleAfterLast(bool shown)
{
    ruleAfterLast_ = shown;
}

void ScrollColumn::setRows(const QList<QWidget*>& rows)
{
    if (rows == rows_)
        return;
    const QSet<QWidget*> given(rows.cbegin(), rows.cend());
    for (QWidget* row : std::as_const(rows_)) {
        if (given.contains(row))
            continue;
        delete rules_.take(row);
        // Later, since a row may be the one whose click led here.
        column_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    rows_ = rows;
    int at = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QWidget* row = rows.at(i);
        // at counts layout positions rather than rows: with a rule after each of three rows, the
        // rows land at 0, 2 and 4 and the rules at 1, 3 and 5.
        place(row, at++);
        QWidget* rule = rules_.value(row);
        if (ruleAfterLast_ || i + 1 < rows.size()) {
            if (!rule) {
                rule = new Rule;
                rules_.insert(row, rule);
            }
            place(rule, at++);
        } else if (rule) {
            rules_.remove(row);
            delete rule;
        }
    }
}

void ScrollColumn::place(QWidget* widget, int at)
{
    const QLayoutItem* there = column_->itemAt(at);
    if (there && there->widget() == widget)
        return;
    const int from = column_->indexOf(widget);
    // This frees the layout item, not the widget. Positions before at are settled already, so the
    // widget comes from further down and at still fits after the removal.
    if (from >= 0)
        delete column_->takeAt(from);
    column_->insertWidget(at, widget);
}
