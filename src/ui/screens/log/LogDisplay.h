#pragma once

#include <QColor>
#include <QString>

// What the Log screen derives from a log line for display, free of widgets and models.
namespace LogDisplay {

// The colour of a line: the accent for the banner lines that open and close every run (they
// begin with an em dash), the secondary text colour for everything else.
QColor colorOf(const QString& line);
// The tint behind a selected line, and the colour of a line while selected: its own, lightened
// where it would not read on that tint over the log's panel.
QColor selectionFill();
QColor selectedColorOf(const QString& line);

} // namespace LogDisplay
