#include "ui/Fonts.h"

#include <QDir>
#include <QFontDatabase>

// The resource file lives in this static library; referencing its initialiser keeps the
// linker from dropping it.
static void initBundledResources()
{
    Q_INIT_RESOURCE(brimwick);
}

namespace Fonts {

void registerBundled()
{
    static const bool registered = [] {
        initBundledResources();
        const QDir folder(QStringLiteral(":/fonts"));
        for (const QString& name : folder.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(folder.filePath(name));
        return true;
    }();
    Q_UNUSED(registered);
}

QString textFamily()
{
    return QStringLiteral("Inter");
}

QString symbolFamily()
{
    return QStringLiteral("Material Icons");
}

} // namespace Fonts
