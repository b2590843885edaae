#include "platform/MachineModel.h"

#include <QFile>

namespace Platform {

namespace {

// The files are tiny; a bound keeps a strange one from being read whole.
constexpr qint64 kLongestModel = 256;

QString readModel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.read(kLongestModel);
    // The device tree ends its strings with NUL.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromUtf8(bytes).trimmed();
}

} // namespace

QString machineModel(const QString& systemRoot)
{
    const QString root = systemRoot.endsWith(QLatin1Char('/')) ? systemRoot.chopped(1) : systemRoot;
    // PCs describe themselves in the firmware's DMI table, boards in the device tree.
    const QString dmi = readModel(root + QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!dmi.isEmpty())
        return dmi;
    return readModel(root + QStringLiteral("/proc/device-tree/model"));
}

} // namespace Platform
