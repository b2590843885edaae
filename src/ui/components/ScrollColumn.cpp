#include "ui/components/ScrollColumn.h"

#include "ui/components/Rule.h"

#include <QScrollBar>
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
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addStretch(1);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useSlimIndicator(*this);
    setWidget(list_);
    // The card beneath shows through.
    viewport()->setAutoFillBackground(false);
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
    while (QLayoutItem* item = column_->takeAt(0)) {
        QWidget* widget = item->widget();
        // Later, since a row may be the one whose click led here.
        if (widget && !rows.contains(widget)) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    rows_ = rows;
    for (QWidget* row : rows) {
        column_->addWidget(row);
        if (ruleAfterLast_ || row != rows.last())
            column_->addWidget(new Rule);
    }
    column_->addStretch(1);
}
