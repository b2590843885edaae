#pragma once

class QWidget;

// What the kit's painted pieces tell a screen reader: each publishes the role, name, value and
// state a platform control of its kind would, and the words drawn on a row are the row's own.
namespace Kit {

// Lets Qt's accessibility ask the kit about its pieces, the keyboard drive them and the focus
// keep its place; once, after the application object.
void installAccessibility();

// Made just before a kit part shows other words, another mark or another reach, and gone once it
// does: the row or button the part is drawn on (or the part itself) then tells a listening reader
// what it shows differently, if anything, with the changes gathered around it.
class ShownChange {
public:
    enum class Kind { words, mark, reach };

    ShownChange(QWidget* part, Kind kind);
    ~ShownChange();
    ShownChange(const ShownChange&) = delete;
    ShownChange& operator=(const ShownChange&) = delete;

private:
    QWidget* part_;
    Kind kind_;
    // What tells the change; none while no reader listens.
    QWidget* teller_;
};

// `widget` paints other items (see DrawnItems): a reader reads its list again.
void announceItemsChange(QWidget* widget);

} // namespace Kit
