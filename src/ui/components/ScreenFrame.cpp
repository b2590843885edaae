/*
 * Builds the layouts of a screen: a stack that holds its forms, and a column without margins that
 * lets one page cover it.
 */
#include "ui/components/ScreenFrame.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace ScreenFrame {

QStackedWidget* body(const QList<QWidget*>& forms)
{
    auto* stack = new QStackedWidget;
    // The first form added is the one shown until the caller switches.
    for (QWidget* form : forms)
        stack->addWidget(form);
    stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return stack;
}

void fill(QWidget* screen, QWidget* page)
{
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace ScreenFrame
