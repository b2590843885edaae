/*
 * Picks a log line's colour from its first character; selectedColorOf builds on the other two
 * functions, so changing either also affects selected text.
 */
#include "ui/screens/log/LogDisplay.h"

#include "ui/Contrast.h"
#include "ui/Theme.h"

namespace LogDisplay {

QColor colorOf(const QString& line)
{
    return line.startsWith(QChar(0x2014)) ? Theme::accent : Theme::textSecondary;
}

QColor selectionFill()
{
    return Theme::at(Theme::accent, 0.25);
}

QColor selectedColorOf(const QString& line)
{
    return Contrast::readable(colorOf(line), Contrast::over(selectionFill(), Theme::panel));
}

} // namespace LogDisplay
