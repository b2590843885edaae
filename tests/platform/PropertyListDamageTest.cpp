// Damaged property lists of every kind must read cleanly: no crash, no hang, no allocation
// beyond the input's own size. This file also builds into test_plist_asan, where the reader runs
// under AddressSanitizer and UndefinedBehaviorSanitizer.
#include "platform/linux/PropertyList.h"
#include "support/Bundles.h"

#include <functional>
#include <random>

using Platform::PropertyList::Strings;
using Platform::PropertyList::topLevelStrings;

namespace {

quint64 readBig(const QByteArray& bytes, qsizetype at, int width)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

void writeBig(QByteArray& bytes, qsizetype at, int width, quint64 value)
{
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = static_cast<char>(value & 0xFF);
}

// Where things lie in a binary property list, read from its trailer, to aim the damage.
struct Layout {
    explicit Layout(const QByteArray& bytes)
        : bytes(bytes)
    {
        const qsizetype trailer = bytes.size() - 32;
        offsetWidth = static_cast<quint8>(bytes.at(trailer + 6));
        refWidth = static_cast<quint8>(bytes.at(trailer + 7));
        objects = readBig(bytes, trailer + 8, 8);
        top = readBig(bytes, trailer + 16, 8);
        table = readBig(bytes, trailer + 24, 8);
    }
    qsizetype trailer() const { return bytes.size() - 32; }
    qsizetype tableEntry(quint64 ref) const { return static_cast<qsizetype>(table + ref * offsetWidth); }
    qsizetype objectAt(quint64 ref) const
    {
        return static_cast<qsizetype>(readBig(bytes, tableEntry(ref), offsetWidth));
    }
    // The top dictionary's entry count (a short one, in its marker) and where its references start.
    qsizetype count() const { return bytes.at(objectAt(top)) & 0x0F; }
    qsizetype keyRefAt(qsizetype entry) const { return objectAt(top) + 1 + entry * refWidth; }
    qsizetype valueRefAt(qsizetype entry) const { return keyRefAt(count() + entry); }
    quint64 valueRef(qsizetype entry) const { return readBig(bytes, valueRefAt(entry), refWidth); }
    // The entry whose key is the ASCII string `key`.
    qsizetype entry(const QByteArray& key) const
    {
        for (qsizetype i = 0; i < count(); ++i) {
            qsizetype at = objectAt(readBig(bytes, keyRefAt(i), refWidth));
            qsizetype length = bytes.at(at) & 0x0F;
            if (length == 0x0F) { // the length follows as an integer object
                const int width = 1 << (bytes.at(at + 1) & 0x0F);
                length = static_cast<qsizetype>(readBig(bytes, at + 2, width));
                at += 1 + width;
            }
            if (bytes.mid(at + 1, length) == key)
                return i;
        }
        ADD_FAILURE() << "no key " << key.toStdString();
        return 0;
    }

    QByteArray bytes;
    int offsetWidth = 0;
    int refWidth = 0;
    quint64 objects = 0;
    quint64 top = 0;
    quint64 table = 0;
};

// A typical information dictionary: short and long ASCII strings, UTF-16 strings, and values of
// every other type, nested ones included.
const QByteArray& typicalXml()
{
    static const QByteArray xml = TestBundles::xmlWithValues({
        {"CFBundleIdentifier", "<string>com.acme.writer</string>"},
        {"CFBundleName", "<string>Writer</string>"},
        {"CFBundleGetInfoString", "<string>Writer 2.1, made with care in a long sentence</string>"},
        {"CFBundleDisplayName", "<string>Écrire ✓ 😀</string>"},
        {"CFBundleShortVersionString", "<string>2.1</string>"},
        {"Count", "<integer>70000</integer>"},
        {"Ratio", "<real>0.5</real>"},
        {"Flag", "<true/>"},
        {"When", "<date>2024-05-01T10:00:00Z</date>"},
        {"Blob", "<data>AAECAwQFBgcICQ==</data>"},
        {"List", "<array><string>a</string><integer>1</integer><dict><key>k</key><string>v</string></dict></array>"},
        {"Inner", "<dict><key>CFBundleIdentifier</key><string>inner</string></dict>"},
    });
    return xml;
}

const QByteArray& typicalBinary()
{
    static const QByteArray binary = TestBundles::toBinary(typicalXml());
    return binary;
}

// The seeds that random damage starts from: the typical dictionary, one with wide references
// and offsets, and the empty one, each in both forms.
QList<QByteArray> seeds()
{
    TestBundles::Entries many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("Key%1").arg(i), QStringLiteral("<string>value %1 ü</string>").arg(i)});
    const QByteArray manyXml = TestBundles::xmlWithValues(many);
    const QByteArray emptyXml = TestBundles::xmlWithValues({});
    return {typicalXml(), typicalBinary(),
            manyXml,      TestBundles::toBinary(manyXml),
            emptyXml,     TestBundles::toBinary(emptyXml)};
}

} // namespace

TEST(PropertyListDamage, TheSeedsReadWhole)
{
    const Strings typical = topLevelStrings(typicalBinary());
    EXPECT_EQ(typical, topLevelStrings(typicalXml()));
    EXPECT_EQ(typical.size(), 5);
    EXPECT_EQ(typical.value("CFBundleDisplayName"), QStringLiteral("Écrire ✓ 😀"));
    EXPECT_EQ(Layout(typicalBinary()).count(), 12); // the aimed damage below relies on a short count
}

TEST(PropertyListDamage, EveryTruncationReadsCleanly)
{
    for (const QByteArray& seed : seeds()) {
        const bool binary = seed.startsWith("bplist");
        // Every length of the small seeds; of the large ones, a spread and the whole trailer.
        const qsizetype step = seed.size() > 2000 ? 37 : 1;
        for (qsizetype length = 0; length < seed.size(); length += length + 64 >= seed.size() ? 1 : step) {
            const Strings read = topLevelStrings(QByteArrayView(seed).first(length));
            // An XML document cut before its closing tag is malformed; only its final line feed may go.
            if (!binary && length < seed.size() - 1) {
                EXPECT_TRUE(read.isEmpty()) << length;
            }
        }
    }
}

TEST(PropertyListDamage, ThousandsOfRandomMutationsReadCleanly)
{
    const QList<QByteArray> starts = seeds();
    std::mt19937_64 random(20240501);
    auto below = [&](quint64 bound) { return bound == 0 ? 0 : random() % bound; };
    const quint64 interesting[]
        = {0, 1, 7, 8, 0x7F, 0xFF, 0xFFFF, 0xFFFFFFFF, 0x7FFFFFFFFFFFFFFF, ~quint64(0), 4 * 1024 * 1024};
    const quint8 markers[] = {0x00, 0x0F, 0x13, 0x14, 0x33, 0x4F, 0x5F, 0x6F, 0x70, 0x8F, 0xAF, 0xDF, 0xD0, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes = starts.at(static_cast<qsizetype>(below(starts.size())));
        const int changes = 1 + static_cast<int>(below(2));
        for (int change = 0; change < changes && !bytes.isEmpty(); ++change) {
            const auto at = static_cast<qsizetype>(below(bytes.size()));
            switch (below(8)) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes[at] = static_cast<char>(markers[below(std::size(markers))]);
                break;
            case 2: { // a number where offsets, counts and references live
                const int width = 1 << below(4);
                if (at + width <= bytes.size())
                    writeBig(bytes, at, width, interesting[below(std::size(interesting))]);
                break;
            }
            case 3: { // an object whose count follows its marker, a little or far too large
                const quint8 counted[] = {0x4F, 0x5F, 0x6F, 0xAF, 0xDF};
                const quint64 counts[] = {15, 64, 200, 1000, 65535, 1u << 20, 0xFFFFFFFF, ~quint64(0)};
                const auto exponent = static_cast<int>(below(4));
                const int width = 1 << exponent;
                if (at + 2 + width <= bytes.size()) {
                    bytes[at] = static_cast<char>(counted[below(std::size(counted))]);
                    bytes[at + 1] = static_cast<char>(0x10 | exponent);
                    writeBig(bytes, at + 2, width, counts[below(std::size(counts))]);
                }
                break;
            }
            case 4: // the trailer, which steers everything else
                if (bytes.size() >= 32)
                    bytes[bytes.size() - 1 - static_cast<qsizetype>(below(32))] = static_cast<char>(random());
                break;
            case 5:
                bytes.truncate(at);
                break;
            case 6:
                bytes.insert(at, QByteArray(1 + static_cast<qsizetype>(below(16)), static_cast<char>(random())));
                break;
            default:
                bytes.remove(at, 1 + static_cast<qsizetype>(below(16)));
                break;
            }
        }
        const Strings read = topLevelStrings(bytes);
        qsizetype characters = 0;
        for (auto it = read.begin(); it != read.end(); ++it)
            characters += it.key().size() + it.value().size();
        // Each character comes from at least one byte of the input, and distinct keys from distinct objects.
        ASSERT_LE(characters, 2 * bytes.size()) << round;
    }
}

TEST(PropertyListDamage, AimedDamageIsRefusedOrContained)
{
    const Layout seed(typicalBinary());
    const Strings whole = topLevelStrings(seed.bytes);
    Strings withoutIdentifier = whole;
    withoutIdentifier.remove("CFBundleIdentifier");
    const qsizetype identifier = seed.entry("CFBundleIdentifier");
    const qsizetype sentence = seed.objectAt(seed.valueRef(seed.entry("CFBundleGetInfoString")));
    const qsizetype topObject = seed.objectAt(seed.top);

    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        Strings expected;
    };
    const Case cases[] = {
        // A value that is the dictionary itself is simply not a string: nothing is entered.
        {"self-reference as a value",
         [&](QByteArray& b) { writeBig(b, seed.valueRefAt(identifier), seed.refWidth, seed.top); }, withoutIdentifier},
        {"self-reference as a key",
         [&](QByteArray& b) { writeBig(b, seed.keyRefAt(identifier), seed.refWidth, seed.top); },
         {}},
        {"reference past the objects",
         [&](QByteArray& b) { writeBig(b, seed.valueRefAt(identifier), seed.refWidth, seed.objects); },
         {}},
        {"offset past the end",
         [&](QByteArray& b) {
             writeBig(b, seed.tableEntry(seed.valueRef(identifier)), seed.offsetWidth,
                      (1ULL << (8 * seed.offsetWidth)) - 1);
         },
         {}},
        {"offset into the table",
         [&](QByteArray& b) { writeBig(b, seed.tableEntry(seed.valueRef(identifier)), seed.offsetWidth, seed.table); },
         {}},
        {"offset into the header",
         [&](QByteArray& b) { writeBig(b, seed.tableEntry(seed.top), seed.offsetWidth, 3); },
         {}},
        {"huge dictionary count",
         [&](QByteArray& b) {
             b[topObject] = '\xDF';
             b[topObject + 1] = '\x13';
             writeBig(b, topObject + 2, 8, ~quint64(0));
         },
         {}},
        {"dictionary count as a 16-byte number",
         [&](QByteArray& b) {
             b[topObject] = '\xDF';
             b[topObject + 1] = '\x14';
         },
         {}},
        {"huge string length",
         [&](QByteArray& b) {
             b[sentence] = '\x5F';
             b[sentence + 1] = '\x13';
             writeBig(b, sentence + 2, 8, 0x7FFFFFFFFFFFFFFF);
         },
         {}},
        {"UTF-16 length that doubles past the end",
         [&](QByteArray& b) {
             b[sentence] = '\x6F';
             b[sentence + 1] = '\x13';
             writeBig(b, sentence + 2, 8, 0x8000000000000001);
         },
         {}},
        {"unknown marker as a value", [&](QByteArray& b) { b[seed.objectAt(seed.valueRef(identifier))] = '\x70'; }, {}},
        {"top object that is a string",
         [&](QByteArray& b) { writeBig(b, seed.trailer() + 16, 8, seed.valueRef(identifier)); },
         {}},
        {"top object out of range", [&](QByteArray& b) { writeBig(b, seed.trailer() + 16, 8, seed.objects); }, {}},
        {"object count that overflows the table",
         [&](QByteArray& b) { writeBig(b, seed.trailer() + 8, 8, ~quint64(0)); },
         {}},
        {"object count one beyond the table",
         [&](QByteArray& b) { writeBig(b, seed.trailer() + 8, 8, seed.objects + 1); },
         {}},
        {"no objects", [&](QByteArray& b) { writeBig(b, seed.trailer() + 8, 8, 0); }, {}},
        {"table past the end", [&](QByteArray& b) { writeBig(b, seed.trailer() + 24, 8, ~quint64(0) - 7); }, {}},
        {"table in the trailer", [&](QByteArray& b) { writeBig(b, seed.trailer() + 24, 8, seed.trailer()); }, {}},
        {"reference width 0", [&](QByteArray& b) { b[seed.trailer() + 7] = 0; }, {}},
        {"reference width 9", [&](QByteArray& b) { b[seed.trailer() + 7] = 9; }, {}},
        {"offset width 0", [&](QByteArray& b) { b[seed.trailer() + 6] = 0; }, {}},
        {"offset width 9", [&](QByteArray& b) { b[seed.trailer() + 6] = 9; }, {}},
    };
    for (const Case& c : cases) {
        QByteArray bytes = seed.bytes;
        c.damage(bytes);
        EXPECT_EQ(topLevelStrings(bytes), c.expected) << c.name;
    }
}

// Objects that overlap each other could make a small file decode into far more text than it
// holds. Here 600 entries each use an object starting one byte after the previous, inside a run
// of bytes 0x5E (each the start of an ASCII string of 14 characters): 8,400 characters from a
// file of about 4,000 bytes.
TEST(PropertyListDamage, OverlappingObjectsCannotDecodeMoreThanTheFileHolds)
{
    const int entries = 600;
    const int run = entries + 14;
    QByteArray bytes("bplist00");
    const qsizetype dictionary = bytes.size();
    bytes.append('\xDF');
    bytes.append('\x11');
    bytes.append(2, '\0');
    writeBig(bytes, bytes.size() - 2, 2, entries);
    // Keys and values are the same objects 1..entries: each key is its own value.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= entries; ++i) {
            bytes.append(2, '\0');
            writeBig(bytes, bytes.size() - 2, 2, static_cast<quint64>(i));
        }
    }
    const qsizetype strings = bytes.size();
    bytes.append(QByteArray(run, '\x5E'));
    const qsizetype table = bytes.size();
    bytes.append(2, '\0');
    writeBig(bytes, table, 2, static_cast<quint64>(dictionary));
    for (int i = 0; i < entries; ++i) {
        bytes.append(2, '\0');
        writeBig(bytes, bytes.size() - 2, 2, static_cast<quint64>(strings + i));
    }
    QByteArray trailer(32, '\0');
    trailer[6] = 2;
    trailer[7] = 2;
    writeBig(trailer, 8, 8, entries + 1);
    writeBig(trailer, 16, 8, 0);
    writeBig(trailer, 24, 8, static_cast<quint64>(table));
    bytes.append(trailer);
    ASSERT_LT(bytes.size(), entries * 14);

    EXPECT_TRUE(topLevelStrings(bytes).isEmpty());
    // The same file with only the first 100 entries fits the budget and reads: every string is
    // the same 14 characters, so one entry.
    QByteArray fewer = bytes;
    writeBig(fewer, dictionary + 2, 2, 100);
    for (int i = 0; i < 100; ++i) // values follow the first 100 keys now
        writeBig(fewer, dictionary + 4 + (100 + i) * 2, 2, static_cast<quint64>(i + 1));
    const QString text(14, QLatin1Char('^'));
    EXPECT_EQ(topLevelStrings(fewer), Strings({{text, text}}));
}
