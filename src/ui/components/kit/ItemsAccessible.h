#pragma once

class QAccessibleInterface;
class QWidget;

namespace Kit {

// What a screen reader finds in a widget that paints items of its own (see DrawnItems): a list
// whose items follow what the widget shows at every question. `widget` implements DrawnItems.
QAccessibleInterface* itemsInterface(QWidget* widget);

} // namespace Kit
