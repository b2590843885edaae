/*
 * Stacks rows in a vertical scroll area, a rule under each and a stretch at the end that keeps
 * them at the top. setRows() empties the layout and refills it, reusing rows present in both
 * lists.
 */
#include "ui/screens/ScrollColumn.h"

#include "ui/components/Rule.h"

#include <QVBoxLayout>

ScrollColumn::ScrollColumn(QWidget* parent)
    : QScrollArea(parent)
    , m_list(new QWidget)
    , m_column(new QVBoxLayout(m_list))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_list);
    // The card beneath shows through.
    viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns this property on.
    m_list->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScrollColumn::setRows(const QList<QWidget*>& rows)
{
    if (rows == m_rows)
        return;
    while (QLayoutItem* item = m_column->takeAt(0)) {
        QWidget* widget = item->widget();
        // Later, since a row may be the one whose click led here.
        if (widget && !rows.contains(widget)) {
            // Hidden now, because deletion waits for the event loop.
            widget->hide();
            widget->deleteLater();
        }
        // Frees only the layout item, never its widget.
        delete item;
    }
    m_rows = rows;
    for (QWidget* row : rows) {
        m_column->addWidget(row);
        m_column->addWidget(new Rule);
    }
    m_column->addStretch(1);
}
