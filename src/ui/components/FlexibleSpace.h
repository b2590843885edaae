#pragma once

class QSpacerItem;

// A flexible space of at least `minimum` in a row whose parts are `spacing` apart. A row
// lays the spacing on both sides of such a space, but Qt's box layouts put it only once next
// to a spacer, so the spacer carries the other side.
QSpacerItem* flexibleSpace(int minimum, int spacing);
