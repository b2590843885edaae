#pragma once

#include <QString>

#include <optional>

class QWidget;

// What the kit knows of a screen's structure beyond the widgets themselves: which widgets are the
// rows of a list, and which is a whole screen. Screen readers hear a row as one object, the
// arrows move between rows, and the focus finds its way back to a row rebuilt under it.
namespace Kit {

// `row` is one entry of a list (its siblings marked the same are the list's other rows): one
// object named by its first words and described by the rest, that the keyboard can land on.
// `key` tells it apart from the list's other rows across rebuilds; without one its name does.
void markRow(QWidget* row, const QString& key = {});
bool isRow(const QWidget* widget);
// The row `widget` is, or lies in; none outside a row.
QWidget* rowOf(const QWidget* widget);
// What identifies `row` across rebuilds: its key, else its name as a screen reader hears it.
QString rowKey(const QWidget* row);

// `list` holds the entries that choose the screen shown, each marked as a page tab: a reader
// hears an entry as a tab, and whether it is the one selected.
void markPageTabList(QWidget* list);
bool isPageTabList(const QWidget* widget);
void markPageTab(QWidget* tab);
bool isPageTab(const QWidget* widget);
// `tab` is now the entry of the screen shown, or no longer: a listening reader is told.
void setPageTabSelected(QWidget* tab, bool selected);
bool isPageTabSelected(const QWidget* tab);

// Where a screen says in its own words where it stands: its status line while work runs, the
// result of work that ended, or its title. The focus rests there while the screen's work leaves it
// no control to hold the focus, so that a reader names the screen rather than the window's own
// buttons; and on a result, so that a reader hears it even when it drops a notification.
enum class RestingPlace { status, title, result };
void markRestingPlace(QWidget* place, RestingPlace kind);
// The place `widget` is, if it is one.
std::optional<RestingPlace> restingPlaceKind(const QWidget* widget);

// `screen` is a whole screen of the window, where the focus goes when nothing of a list survives.
void markScreen(QWidget* screen);
bool isScreen(const QWidget* widget);
// The screen `widget` lies in; none outside one.
QWidget* screenOf(const QWidget* widget);

} // namespace Kit
