/*
 * Checks how an application bundle's icon is found and decoded, with files built on the spot.
 * Tests on `AppIcon::image` go through whole bundles in the fake home, while the table test hands
 * bytes straight to `IcnsImage::nearest`. Valid icons come either from Qt's own writer or from
 * `entry` and `icnsFile`, which lay out the container by hand so that types, lengths and order can
 * be set freely. `DecodedTypes` listens through a testing hook to show which entries were really
 * decoded, not just which picture came out.
 */
#include "ui/components/AppIcon.h"
#include "support/Bundles.h"
#include "support/FakeHome.h"
#include "ui/components/IcnsImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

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
        // A non-fatal check: if the plugin cannot write, the failure is recorded and the test goes
        // on with whatever the buffer holds.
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

    // The plist name may already carry its extension; here it is `Named.icns`, where the bundle
    // above gives only `AppIcon`.
    const QString named = bundle("Named", "Named.icns");
    TestBundles::writeFile(named + "/Contents/Resources/Named.icns", icns(32, Qt::blue));
    EXPECT_FALSE(AppIcon::image(named, 30).isNull());

    const QString linked = bundle("Linked", "AppIcon");
    QDir().mkpath(linked + "/Contents/Resources");
    // The link points at the very icon that was read successfully above, so a null result comes
    // from the link and not from the picture.
    ASSERT_TRUE(QFile::link(plain + "/Contents/Resources/AppIcon.icns", linked + "/Contents/Resources/AppIcon.icns"));
    const QString garbage = bundle("Garbage", "AppIcon");
    // The explicit length 8 makes this a bare header: the magic, then a length field of 0xffffffff
    // with no data behind it.
    TestBundles::writeFile(garbage + "/Contents/Resources/AppIcon.icns", QByteArray("icns\xff\xff\xff\xff", 8));
    const QString huge = bundle("Huge", "AppIcon");
    // A valid icon followed by 9 << 20 = 9,437,184 zero bytes, so the picture at the front is not
    // what makes it fail.
    TestBundles::writeFile(huge + "/Contents/Resources/AppIcon.icns", icns(16, Qt::green) + QByteArray(9 << 20, '\0'));
    const QString escaping = bundle("Escaping", "../../Plain.app/Contents/Resources/AppIcon");
    const QString folder = bundle("Folder", "AppIcon");
    // Makes a directory where the icon file is expected.
    QDir().mkpath(folder + "/Contents/Resources/AppIcon.icns");
    const QString none = bundle("None", "");
    for (const QString& hostile : {linked, garbage, huge, escaping, folder, none})
        EXPECT_TRUE(AppIcon::image(hostile, 30).isNull()) << hostile.toStdString();
}

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray entry(const QByteArray& type, const QByteArray& data)
{
    // The length field counts its own 8-byte header: one byte of data is written with length 9.
    return type + bigEndian(quint32(8 + data.size())) + data;
}

QByteArray icnsFile(const QByteArray& entries)
{
    // The file header follows the same rule as an entry, so its length is that of the whole file.
    return "icns" + bigEndian(quint32(8 + entries.size())) + entries;
}

QByteArray png(int side, QColor color)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// The older 16-pixel form: each channel run-length coded in literal runs of at most 128 bytes.
QByteArray is32(quint8 red, quint8 green, quint8 blue)
{
    QByteArray data;
    for (const quint8 value : {red, green, blue}) {
        // A control byte of 127 announces 128 literal bytes. Two such runs give 256 values, one
        // for each of the 16 * 16 pixels, and take 2 * 129 = 258 bytes per channel.
        for (int run = 0; run < 2; ++run)
            data += char(127) + QByteArray(128, char(value));
    }
    return entry("is32", data);
}

// Counts the entries decoded while it lives.
struct DecodedTypes {
    QList<QByteArray> types;
    DecodedTypes()
    {
        // The hook keeps `this`, so the object must stay where it was made; the destructor takes
        // the hook off before `types` is gone.
        IcnsImage::setDecodedForTesting([this](const QByteArray& type) { types.append(type); });
    }
    ~DecodedTypes() { IcnsImage::setDecodedForTesting({}); }
};

} // namespace

TEST_F(AppIconTest, AnIconOfTensOfThousandsOfEntriesCostsOneDecode)
{
    // Far more entries than any icon holds, each a PNG Qt would decode one by one.
    QByteArray entries = entry("TOC ", QByteArray(16, '\0'));
    const QByteArray small = entry("icp4", png(16, Qt::green));
    for (int at = 0; at < 20'000; ++at)
        entries += small;
    // `entries` has no file header yet: 8 + 16 is the size of the "TOC " entry, and ten small
    // entries follow it. The offset thus falls between two entries, and the blue one becomes the
    // twelfth.
    entries.insert(8 + 16 + 10 * small.size(), entry("icp5", png(32, Qt::blue)));
    const QString many = bundle("Many", "AppIcon");
    TestBundles::writeFile(many + "/Contents/Resources/AppIcon.icns", icnsFile(entries));

    DecodedTypes decoded;
    const QImage icon = AppIcon::image(many, 30);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(5, 5), QColor(Qt::blue));
    // For 30 pixels the 32-pixel type is 2 away and the 16-pixel type 14 away, so the blue entry
    // wins, and none of the 20,000 others may be decoded on the way.
    EXPECT_EQ(decoded.types, QList<QByteArray>({"icp5"}));
}

TEST_F(AppIconTest, TheEntryNearestTheSizeIsChosenByItsTypeAndDecodedAlone)
{
    // The length is given because the bytes start with zeros, which would otherwise end the string
    // at once.
    const QByteArray jpeg2000("\0\0\0\x0cjP  \r\n\x87\n", 12);
    // One mask byte per pixel, 16 * 16 = 256, all fully opaque.
    const QByteArray mask = entry("s8mk", QByteArray(256, char(255)));
    const struct {
        const char* what;
        QByteArray entries;
        int pixels;
        QByteArray chosen; // empty: nothing decodes
        QColor color;
    } table[] = {
        {"nearest side", entry("ic07", png(8, Qt::red)) + entry("icp5", png(8, Qt::blue)), 30, "icp5", Qt::blue},
        {"the larger on a tie", entry("icp4", png(8, Qt::red)) + entry("ic12", png(8, Qt::blue)), 48, "ic12", Qt::blue},
        {"a PNG before the older form of the same side", is32(255, 0, 0) + mask + entry("ic04", png(8, Qt::blue)), 16,
         "ic04", Qt::blue},
        {"the older form with its mask", is32(10, 200, 30) + mask, 16, "is32", QColor(10, 200, 30)},
        {"JPEG 2000 is passed over", entry("ic10", jpeg2000) + entry("icp4", png(8, Qt::red)), 1024, "icp4", Qt::red},
        {"unknown types only", entry("name", "x") + entry("info", "y"), 32, "", {}},
        {"a length that leaves the file ends the table",
         entry("icp5", png(8, Qt::red)) + "icp6" + bigEndian(1u << 30) + png(8, Qt::blue), 64, "icp5", Qt::red},
        {"a length below its own header ends it", "icp6" + bigEndian(4) + entry("icp5", png(8, Qt::red)), 32, "", {}},
    };
    for (const auto& row : table) {
        // Made anew for each row, so the list holds only this row's decodes.
        DecodedTypes decoded;
        const QImage image = IcnsImage::nearest(icnsFile(row.entries), row.pixels);
        EXPECT_EQ(image.isNull(), row.chosen.isEmpty()) << row.what;
        EXPECT_EQ(decoded.types, row.chosen.isEmpty() ? QList<QByteArray>() : QList<QByteArray>({row.chosen}))
            << row.what;
        if (!image.isNull())
            EXPECT_EQ(image.pixelColor(1, 1), row.color) << row.what;
    }
    // Past the first entries nothing is looked at.
    QByteArray crowded;
    for (int at = 0; at < IcnsImage::kMostEntries; ++at)
        crowded += entry("name", "x");
    // The good entry comes right after `kMostEntries` fillers, one place too late to be found.
    EXPECT_TRUE(IcnsImage::nearest(icnsFile(crowded + entry("icp5", png(8, Qt::red))), 32).isNull());
}
