/*
 * Checks how the top-level strings of a bundle's Info.plist are read. Platform::bundleInfo takes a
 * bundle path and decides whether the file may be read, while Platform::PropertyList takes the
 * bytes and accepts XML or binary. Most documents are written as XML, and toBinary derives the
 * binary twin, so that both forms are held to one expected result. A malformed document gives an
 * empty result rather than a partial one, and a missing, oversized or special file is likewise
 * empty, not an error.
 */
#include "platform/BundleInfo.h"
#include "platform/linux/PropertyList.h"
#include "support/Bundles.h"
#include "support/FakeHome.h"

#include <QDeadlineTimer>
#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestBundles;
using Platform::BundleInfo;

namespace {

BundleInfo expected(const Entries& strings)
{
    BundleInfo info;
    for (const auto& [key, value] : strings)
        info.insert(key, value);
    return info;
}

void expectSame(const BundleInfo& actual, const BundleInfo& wanted, const char* form, const char* name)
{
    // Equal sizes together with every wanted key being present rule out extra keys, so the loop
    // need only walk the wanted side.
    EXPECT_EQ(actual.size(), wanted.size()) << form << ": " << name;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        // Presence is checked apart from the value, because value() gives an empty string for a
        // missing key too, and the "empty display name" case would then pass without its key.
        EXPECT_TRUE(actual.contains(it.key())) << form << ": " << name << ": " << it.key().toStdString();
        EXPECT_EQ(actual.value(it.key()).toStdString(), it.value().toStdString()) << form << ": " << name;
    }
}

} // namespace

class BundleInfoTest : public FakeHome {};

TEST_F(BundleInfoTest, XmlAndBinaryFormsReadTheSame)
{
    const QString string = QStringLiteral("<string>%1</string>");
    Entries manyKeys;
    Entries manyValues;
    for (int i = 0; i < 5000; ++i) {
        // Keys are padded to four digits while values are not: 7 gives "Key0007" with "value 7".
        // No two keys are alike, so all 5,000 must read back.
        manyKeys.append({QStringLiteral("Key%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("value %1").arg(i)});
        manyValues.append(manyKeys.last());
    }
    struct Case {
        const char* name;
        Entries elements; // key and value element
        Entries strings; // what reads back
    };
    const Case cases[] = {
        {"version fallback",
         {{"CFBundleIdentifier", string.arg("com.acme.writer")},
          {"CFBundleVersion", string.arg("1234")},
          {"CFBundleName", string.arg("Writer")}},
         {{"CFBundleIdentifier", "com.acme.writer"}, {"CFBundleVersion", "1234"}, {"CFBundleName", "Writer"}}},
        {"empty display name",
         {{"CFBundleDisplayName", "<string></string>"}, {"CFBundleShortVersionString", string.arg("2.1")}},
         {{"CFBundleDisplayName", ""}, {"CFBundleShortVersionString", "2.1"}}},
        // Other types are absent, and nothing of a nested dictionary reaches the top level.
        {"a number for a string",
         {{"CFBundleShortVersionString", "<integer>3</integer>"},
          {"CFBundleVersion", "<real>1.5</real>"},
          {"CFBundleName", "<true/>"},
          {"LSRequiresNativeExecution", "<false/>"},
          {"Built", "<date>2024-05-01T10:00:00Z</date>"},
          {"Icon", "<data>AAEC</data>"},
          {"CFBundleDocumentTypes", "<array><dict><key>CFBundleIdentifier</key><string>inner</string></dict></array>"},
          {"Nested", "<dict><key>CFBundleDisplayName</key><string>inner</string></dict>"},
          {"CFBundleIdentifier", string.arg("com.acme.numbers")}},
         {{"CFBundleIdentifier", "com.acme.numbers"}}},
        {"non-ASCII",
         {{"CFBundleName", string.arg("Écrire ✓ 文字 😀")},
          {"Schlüssel", string.arg("naïve")},
          {"CFBundleIdentifier", string.arg("com.acme.plain")}},
         {{"CFBundleName", "Écrire ✓ 文字 😀"}, {"Schlüssel", "naïve"}, {"CFBundleIdentifier", "com.acme.plain"}}},
        {"5,000 keys", {}, manyValues},
    };
    for (const Case& c : cases) {
        Entries elements = c.elements;
        // Only the 5,000-key case leaves its elements empty; its plain values are wrapped in
        // string elements here. A new case with no elements would be given these keys as well.
        if (elements.isEmpty()) {
            for (const auto& [key, value] : manyKeys)
                elements.append({key, string.arg(value)});
        }
        const QByteArray xml = xmlWithValues(elements);
        const QByteArray binary = toBinary(xml);
        const BundleInfo wanted = expected(c.strings);
        // All cases reuse the same two bundle paths with different contents, so the file has to be
        // read afresh on each call; a result remembered by path would fail from the second case
        // on.
        expectSame(Platform::bundleInfo(makeBundle(path("xml/A.app"), xml)), wanted, "xml", c.name);
        expectSame(Platform::bundleInfo(makeBundle(path("bin/A.app"), binary)), wanted, "binary", c.name);
    }
}

// Duplicate keys: the later entry wins in both forms, also when it is not a string.
TEST_F(BundleInfoTest, ALaterEntryOfTheSameKeyWins)
{
    // A ends as "second". B ends as an integer, which is not a string, so B is absent altogether
    // and its earlier "text" must not come back.
    const QByteArray xml = xmlWithValues({{"A", "<string>first</string>"},
                                          {"A", "<string>second</string>"},
                                          {"B", "<string>text</string>"},
                                          {"B", "<integer>7</integer>"}});
    EXPECT_EQ(Platform::PropertyList::fromXml(xml), expected({{"A", "second"}}));
    // plistutil keeps only the last entry of a key itself.
    EXPECT_EQ(Platform::PropertyList::fromBinary(toBinary(xml)), expected({{"A", "second"}}));
}

TEST_F(BundleInfoTest, TextTheXmlFormAllowsReadsAsWritten)
{
    // A comment and a processing instruction may stand before the plist element. The character
    // references give ☺ (hexadecimal 263A) and ! (decimal 33), and a CDATA section may stand in a
    // key as well as in a string.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<?app-tool note?>\n"
                           "<plist version=\"1.0\"><dict>\n"
                           "<key>Amp</key><string>a &amp; b &lt;c&gt; &#x263A;&#33;</string>\n"
                           "<key><![CDATA[Raw]]></key><string><![CDATA[<not an element>]]></string>\n"
                           "<key>Spaces</key><string>  two  lines\n  </string>\n"
                           "<key>Empty</key><string/>\n"
                           "</dict></plist>";
    // Blanks and line breaks inside a string are kept untrimmed, and a self-closed string is
    // present with an empty value, not missing.
    EXPECT_EQ(
        Platform::PropertyList::topLevelStrings(xml),
        expected(
            {{"Amp", "a & b <c> ☺!"}, {"Raw", "<not an element>"}, {"Spaces", "  two  lines\n  "}, {"Empty", ""}}));

    // A document in UTF-16 with its byte-order mark.
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" "
        "encoding=\"UTF-16\"?><plist><dict><key>CFBundleName</key><string>Écrire</string></dict></plist>");
    // The length is passed explicitly, so exactly the two bytes of the mark are taken. FF FE
    // announces little-endian text, and utf16() gives its units in the byte order of the machine.
    QByteArray utf16("\xFF\xFE", 2);
    // The size counts 16-bit units, so the byte length is twice that.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(Platform::PropertyList::topLevelStrings(utf16), expected({{"CFBundleName", "Écrire"}}));
}

TEST_F(BundleInfoTest, AnythingMalformedOrInAnotherFormIsEmpty)
{
    // Several of these hold a good entry beside the bad part, such as B after the strong element,
    // or A in the truncated text. Finding nothing shows that entries already read are thrown away
    // once the document proves malformed.
    const char* const documents[] = {
        // OpenStep text
        "{ CFBundleIdentifier = \"com.acme.old\"; CFBundleName = Old; }",
        // not a dictionary at the top
        "<plist><array><string>com.acme</string></array></plist>",
        "<plist><string>com.acme</string></plist>",
        "<dict><key>CFBundleIdentifier</key><string>com.acme</string></dict>",
        // a key without a value, a value without a key, two keys in a row
        "<plist><dict><key>CFBundleIdentifier</key></dict></plist>",
        "<plist><dict><string>com.acme</string></dict></plist>",
        "<plist><dict><key>A</key><key>B</key><string>x</string></dict></plist>",
        "<plist><dict><key>A</key><key>B</key><key>C</key><string>x</string></dict></plist>",
        // an element that is no value
        "<plist><dict><key>A</key><strong>x</strong><key>B</key><string>y</string></dict></plist>",
        // an element inside a string or a key, text between the entries
        "<plist><dict><key>A</key><string>x<b>y</b></string></dict></plist>",
        "<plist><dict><key>A<i/></key><string>x</string></dict></plist>",
        "<plist><dict>stray<key>A</key><string>x</string></dict></plist>",
        // a second value, an element after the document
        "<plist><dict/><dict/></plist>",
        "<plist><dict/></plist><plist/>",
        // truncated
        "<plist><dict><key>A</key><string>x</string>",
        "<plist><dict><key>A</key><string>x</string></dict>",
        "",
        // an undeclared entity
        "<plist><dict><key>A</key><string>&secret;</string></dict></plist>",
        // declared entities: expansion bombs and external files are never expanded
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<plist><dict><key>A</key><string>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</string></dict></plist>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY pw SYSTEM \"file:///etc/passwd\">]>"
        "<plist><dict><key>A</key><string>&pw;</string></dict></plist>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ELEMENT plist "
        "ANY>]><plist><dict><key>A</key><string>x</string></dict></plist>",
        // the binary signature with another version, or cut short
        "bplist01\xD0\x08\x00\x00\x00\x00\x00\x00\x00\x00\x01\x01",
        "bplist00",
    };
    for (const char* document : documents) {
        EXPECT_TRUE(Platform::PropertyList::topLevelStrings(QByteArrayView(document)).isEmpty()) << document;
    }
    // A well-formed dictionary without entries gives the same empty result, so a caller cannot
    // tell it from a malformed document.
    EXPECT_TRUE(Platform::PropertyList::topLevelStrings(toBinary("<plist><dict/></plist>")).isEmpty());
}

TEST_F(BundleInfoTest, OnlyARegularFileWithinTheLimitIsRead)
{
    const QByteArray small = xmlWithStrings({{"CFBundleIdentifier", "com.acme.small"}});
    EXPECT_EQ(Platform::bundleInfo(makeBundle(path("Small.app"), small)),
              expected({{"CFBundleIdentifier", "com.acme.small"}}));
    // With no bundle at all the answer is still an empty result, so callers need no check
    // beforehand.
    EXPECT_TRUE(Platform::bundleInfo(path("Missing.app")).isEmpty());

    // Exactly at the limit is read; one byte more is not.
    QByteArray padded = small;
    // White space after the closing tag is legal XML, so the padded document still parses and its
    // size alone decides whether it is read.
    padded.append(QByteArray(Platform::PropertyList::maximumBytes - small.size(), ' '));
    ASSERT_EQ(padded.size(), Platform::PropertyList::maximumBytes);
    EXPECT_EQ(Platform::bundleInfo(makeBundle(path("Limit.app"), padded)).value("CFBundleIdentifier"),
              "com.acme.small");
    EXPECT_TRUE(Platform::bundleInfo(makeBundle(path("Over.app"), padded + ' ')).isEmpty());

    // A folder where the file should be; a link to a real file is read like one.
    makeDir("Folder.app/Contents/Info.plist");
    EXPECT_TRUE(Platform::bundleInfo(path("Folder.app")).isEmpty());
    makeDir("Linked.app/Contents");
    // The check for a regular file must look at the target of the link, not at the link itself, or
    // this bundle would come back empty.
    ASSERT_TRUE(QFile::link(path("Small.app/Contents/Info.plist"), path("Linked.app/Contents/Info.plist")));
    EXPECT_EQ(Platform::bundleInfo(path("Linked.app")).value("CFBundleIdentifier"), "com.acme.small");
}

TEST_F(BundleInfoTest, AFifoReturnsAtOnce)
{
    makeDir("Pipe.app/Contents");
    // mkfifo takes the name as the file system's bytes, hence the encoding. The array has to
    // outlive the calls that use its constData().
    const QByteArray fifo = QFile::encodeName(path("Pipe.app/Contents/Info.plist"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, so the call runs on a
    // thread of its own. The future from std::async also waits in its destructor, so a blocked
    // reader would hang the test even after a failed assertion.
    auto reading = std::async(std::launch::async, [&] { return Platform::bundleInfo(path("Pipe.app")); });
    const bool returned = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) {
        // Let the blocked reader go before failing, so the test binary can end.
        const int writer = open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when nobody holds the pipe for reading, for
        // example if the call returned just after the ten seconds; there is then nothing to close.
        // Otherwise the open releases the reader and the close gives it the end of the file.
        if (writer >= 0)
            close(writer);
    }
    // This has to stand before get(), which would wait without a limit for a reader that is still
    // blocked.
    ASSERT_TRUE(returned);
    EXPECT_TRUE(reading.get().isEmpty());
}
