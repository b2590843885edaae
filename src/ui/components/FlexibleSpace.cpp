/*
 * Makes a spacer without height that grows sideways from its minimum.
 */
#include "ui/components/FlexibleSpace.h"

#include <QSpacerItem>

QSpacerItem* flexibleSpace(int minimum, int spacing)
{
    return new QSpacerItem(minimum + spacing, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
}
