#include "ui/components/Flow.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QWidget* block(int width)
{
    auto* widget = new QWidget;
    widget->setFixedSize(width, 20);
    return widget;
}

} // namespace

// The layout answers Qt's height-for-width requests, so a parent column gives it the rows it
// needs and every child lands at its place.
TEST(Flow, WrapsChildrenInsideAColumn)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QWidget;
    auto* flow = new Flow(8, 6, legend);
    QList<QWidget*> children = {block(50), block(60), block(40)};
    for (QWidget* child : children)
        flow->addWidget(child);
    column->addWidget(legend);
    column->addStretch(1);

    window.resize(120, 300);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(children[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(children[1]->pos(), QPoint(58, 0));
    EXPECT_EQ(children[2]->pos(), QPoint(0, 26));
    EXPECT_EQ(legend->height(), 46);
    EXPECT_EQ(flow->sizeHint(), QSize(166, 20));
}
