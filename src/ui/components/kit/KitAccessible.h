#pragma once

class QWidget;

// What the kit's painted pieces tell a screen reader: each publishes the role, name, value and
// state a platform control of its kind would, and the words drawn on a row are the row's own.
namespace Kit {

// Lets Qt's accessibility ask the kit about its pieces, the keyboard drive them and the focus
// keep its place; once, after the application object.
void installAccessibility();

// `text` now shows other words: it, or the row they belong to, says so.
void announceTextChange(QWidget* text);
// `widget` paints other items (see DrawnItems): a reader reads its list again.
void announceItemsChange(QWidget* widget);
// The tick box `box` shows another mark: the row it ticks says so.
void announceMarkChange(QWidget* box);
// The tick box `box` can now be ticked, or no longer: the row it ticks says so.
void announceReachChange(QWidget* box);

} // namespace Kit
