#include "ui/components/AppIcon.h"
#include "support/Bundles.h"
#include "support/FakeHome.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

class AppIconTest : public FakeHome {
protected:
    // A bundle whose Info.plist names `iconFile`; returns the bundle's path.
    QString bundle(const QString& name, const QString& iconFile)
    {
        return TestBundles::makeBundle(
            path(name + ".app"),
            TestBundles::xmlWithStrings({{"CFBundleIdentifier", "com.acme." + name}, {"CFBundleIconFile", iconFile}}));
    }

    // An icon file as Qt writes it, holding one image `side` pixels square in `color`.
    static QByteArray icns(int side, QColor color)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(color);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "icns");
        EXPECT_TRUE(writer.write(image)) << "qt6-image-formats-plugins is missing: "
                                         << writer.errorString().toStdString();
        return buffer.data();
    }
};

TEST_F(AppIconTest, TheBundlesIconIsReadAndAHostileOneCostsOnlyTheGlyph)
{
    const QString plain = bundle("Plain", "AppIcon");
    TestBundles::writeFile(plain + "/Contents/Resources/AppIcon.icns", icns(64, Qt::red));
    const QImage icon = AppIcon::image(plain, 30);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(10, 10), QColor(Qt::red));

    const QString named = bundle("Named", "Named.icns");
    TestBundles::writeFile(named + "/Contents/Resources/Named.icns", icns(32, Qt::blue));
    EXPECT_FALSE(AppIcon::image(named, 30).isNull());

    const QString linked = bundle("Linked", "AppIcon");
    QDir().mkpath(linked + "/Contents/Resources");
    ASSERT_TRUE(QFile::link(plain + "/Contents/Resources/AppIcon.icns", linked + "/Contents/Resources/AppIcon.icns"));
    const QString garbage = bundle("Garbage", "AppIcon");
    TestBundles::writeFile(garbage + "/Contents/Resources/AppIcon.icns", QByteArray("icns\xff\xff\xff\xff", 8));
    const QString huge = bundle("Huge", "AppIcon");
    TestBundles::writeFile(huge + "/Contents/Resources/AppIcon.icns", icns(16, Qt::green) + QByteArray(9 << 20, '\0'));
    const QString escaping = bundle("Escaping", "../../Plain.app/Contents/Resources/AppIcon");
    const QString folder = bundle("Folder", "AppIcon");
    QDir().mkpath(folder + "/Contents/Resources/AppIcon.icns");
    const QString none = bundle("None", "");
    for (const QString& hostile : {linked, garbage, huge, escaping, folder, none})
        EXPECT_TRUE(AppIcon::image(hostile, 30).isNull()) << hostile.toStdString();
}
