/*
 * Paints a line one pixel high in the theme's line colour, stretching sideways while its height
 * stays fixed.
 */
#include "ui/components/Rule.h"

#include "ui/Theme.h"

#include <QPainter>

Rule::Rule(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Rule::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::line);
}
