#pragma once

#include <QString>

#include <functional>

class QAccessibleInterface;
class QObject;
class QWidget;

// Tells a screen reader what just happened, wherever the focus is: the end of a scan, what a clean
// freed, what moved to the Trash. Words that change away from the focus are not read out, so a
// result that is only shown goes unheard.
namespace Kit {

// Speaks `words` once, on behalf of the window `from` lies in; nothing while no reader listens.
void announce(QWidget* from, const QString& words);

// Runs `then` once the window `from` lies in is the active one again when another window of the
// program (an alert) is active now, else at once: a reader that hears the window come back
// afterwards may drop what it was told before.
void whenActive(QWidget* from, std::function<void()> then);

// Speaks that the page tab `tab` is now the one selected: its name and its state.
void announceSelection(QWidget* tab);
// The words for it.
QString selectionWords(const QString& tabName);

// What the kit's accessibility tells of `object` when it is an announcement; none otherwise.
QAccessibleInterface* announcementInterface(QObject* object);

} // namespace Kit
