#pragma once

#include <QFlags>

#include <functional>

class QAccessibleEvent;
class QObject;
class QWidget;

// What a screen reader is told of changes to what it has read. A screen publishes many changes
// while a scan or a clean runs, several for one update (each text on a row, each row of a tier),
// and a reader that gets more than it can take drops what it has not reached: Orca drops the
// changes of everything but the focused control, and a notification with them, while more than
// 50 events wait. So changes are gathered for a moment and each object is told once what it
// shows then, and only where that differs from what it was last told.
namespace Kit {

enum class Told {
    name = 0x1,
    description = 0x2,
    checked = 0x4,
    reach = 0x8, // whether it can be used
    items = 0x10, // the items it paints, told as its children
    selected = 0x20,
};
Q_DECLARE_FLAGS(ToldParts, Told)

// Has the changes Qt's own widgets tell (a button's title, a control enabled) gathered with the
// kit's; once, after the application object.
void gatherWidgetChanges();

// Keeps what `object` shows now as what a reader has, unless a change of it is already waiting to
// be told; called just before it changes, so that the change is measured against what was told.
void rememberTold(QWidget* object);

// `object` may now show other `parts`: told to a listening reader with the next gathered changes.
// Nothing is told of a widget never shown: a reader meets it with what it shows then.
void noteChange(QWidget* object, ToldParts parts);

// Tells what has been gathered now, then runs `then` on a later turn of the event loop, so that
// what follows (an announcement of the result those changes show) reaches the reader after them.
void afterChangesTold(QObject* context, std::function<void()> then);

// Whether changes wait to be told, or what follows them to run.
bool changesPending();

// Hands what would go to the reader to `reader` instead, once the changes are gathered; none
// restores the reader.
void setReaderForTesting(std::function<void(QAccessibleEvent*)> reader);

} // namespace Kit

Q_DECLARE_OPERATORS_FOR_FLAGS(Kit::ToldParts)
