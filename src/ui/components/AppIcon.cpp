#include "ui/components/AppIcon.h"

#include "platform/BundleInfo.h"
#include "ui/Theme.h"
#include "ui/components/IcnsImage.h"
#include "ui/components/kit/KitPaint.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kLargestIconFile = 8 * 1024 * 1024;
// Megabytes Qt may allocate for one decoded image: a 1024-point icon at twice the density fits.
constexpr int kAllocationLimitMB = 64;

// The icon file's bytes, read without following a link and only from a regular file of a
// size worth reading.
QByteArray iconBytes(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kLargestIconFile) {
        bytes.resize(info.st_size);
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    return bytes;
}

QString iconFileOf(const QString& bundlePath)
{
    QString name = Platform::bundleInfo(bundlePath).value(QStringLiteral("CFBundleIconFile"));
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    if (!name.endsWith(QLatin1String(".icns")))
        name += QStringLiteral(".icns");
    return bundlePath + QStringLiteral("/Contents/Resources/") + name;
}

} // namespace

AppIcon::AppIcon(const QString& bundlePath, QWidget* parent)
    : QWidget(parent)
    , path_(bundlePath)
{
    setFixedSize(side, side);
}

QImage AppIcon::image(const QString& bundlePath, int pixels)
{
    // Fetched once per bundle and size for the life of the process; a bundle without a usable
    // icon is remembered too, so it costs nothing the next time.
    static QHash<QString, QImage> cache;
    const QString key = bundlePath + QLatin1Char('\n') + QString::number(pixels);
    const auto known = cache.constFind(key);
    if (known != cache.constEnd())
        return *known;
    const QString file = iconFileOf(bundlePath);
    QImageReader::setAllocationLimit(kAllocationLimitMB);
    const QImage found = file.isEmpty() ? QImage() : IcnsImage::nearest(iconBytes(file), pixels);
    cache.insert(key, found);
    return found;
}

void AppIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage icon = image(path_, int(side * devicePixelRatioF()));
    if (!icon.isNull()) {
        painter.drawImage(QRectF(rect()), icon);
        return;
    }
    Kit::drawSymbol(painter, QStringLiteral("app.dashed"), QRectF(rect()).center(), 24, QFont::Normal,
                    Theme::textTertiary);
}
