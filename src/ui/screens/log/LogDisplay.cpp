#include "ui/screens/log/LogDisplay.h"

#include "ui/Theme.h"

namespace LogDisplay {

QColor colorOf(const QString& line)
{
    return line.startsWith(QChar(0x2014)) ? Theme::accent : Theme::textSecondary;
}

} // namespace LogDisplay
