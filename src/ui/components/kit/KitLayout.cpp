/*
 * Closes a column with one stretching item: the content itself when its vertical policy can
 * expand, otherwise a blank stretch, which stands alone when the content is null.
 */
#include "ui/components/kit/KitLayout.h"

#include <QVBoxLayout>
#include <QWidget>

namespace Kit {

void addTopAligned(QVBoxLayout* column, QWidget* content)
{
    if (content && (content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)) {
        column->addWidget(content, 1);
        return;
    }
    if (content)
        column->addWidget(content);
    column->addStretch(1);
}

} // namespace Kit
