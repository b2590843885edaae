/*
 * Stacks rows or a single panel in layouts without margins.
 */
#include "ui/screens/settings/SettingsRows.h"

#include "ui/components/Rule.h"

#include <QVBoxLayout>
#include <QWidget>

namespace SettingsRows {

QWidget* column(const QList<QWidget*>& rows)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The rule goes in before each row but the first: three rows get two rules, one row none.
        if (i > 0)
            layout->addWidget(new Rule);
        layout->addWidget(rows.at(i));
    }
    return holder;
}

void fill(QWidget* holder, QWidget* panel)
{
    // `holder` must not have a layout yet, since Qt installs no second one.
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

} // namespace SettingsRows
