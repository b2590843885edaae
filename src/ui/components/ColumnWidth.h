#pragma once

#include <QFont>
#include <QStringList>

// Widths of columns of figures that must always show whole and line up from row to row: wide
// enough for the widest text of their kind in a font, whatever its digits.
namespace ColumnWidth {

// Room for the widest of `samples` in `font` with every digit as wide as the font's widest.
int fitting(const QFont& font, const QStringList& samples);

// Room for any date as DateText::dayMonthYear writes it in the user's locale.
int dates(const QFont& font);

// Room for any size on disk as Format::bytes writes it, up to hundreds of terabytes.
int byteCounts(const QFont& font);

} // namespace ColumnWidth
