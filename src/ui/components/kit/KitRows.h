#pragma once

#include <QString>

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

// `screen` is a whole screen of the window, where the focus goes when nothing of a list survives.
void markScreen(QWidget* screen);
bool isScreen(const QWidget* widget);
// The screen `widget` lies in; none outside one.
QWidget* screenOf(const QWidget* widget);

} // namespace Kit
