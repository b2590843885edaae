#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

// Application bundles for tests: folders named *.app with an information dictionary written
// in XML, or converted to the binary form by `plistutil` (libplist-utils), never by us.
namespace TestBundles {

using Entries = QList<std::pair<QString, QString>>;

inline QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The XML form with the given entries, each value already an XML element ("<string>x</string>").
inline QByteArray xmlWithValues(const Entries& entries)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n");
    for (const auto& [key, value] : entries)
        xml += QStringLiteral("\t<key>%1</key>\n\t%2\n").arg(escaped(key), value);
    xml += QStringLiteral("</dict>\n</plist>\n");
    return xml.toUtf8();
}

// The XML form of a dictionary of strings.
inline QByteArray xmlWithStrings(const Entries& strings)
{
    Entries elements;
    for (const auto& [key, value] : strings)
        elements.append({key, QStringLiteral("<string>%1</string>").arg(escaped(value))});
    return xmlWithValues(elements);
}

// The same property list in the binary form, as plistutil writes it. Through files: plistutil
// 2.2 corrupts its heap when standard input arrives in more than one piece.
inline QByteArray toBinary(const QByteArray& xml)
{
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.plist"));
    const QString out = folder.filePath(QStringLiteral("out.plist"));
    QFile input(in);
    EXPECT_TRUE(input.open(QIODevice::WriteOnly) && input.write(xml) == xml.size());
    input.close();
    QProcess plistutil;
    plistutil.start(QStringLiteral("plistutil"),
                    {QStringLiteral("-f"), QStringLiteral("bin"), QStringLiteral("-i"), in, QStringLiteral("-o"), out});
    EXPECT_TRUE(plistutil.waitForStarted()) << "plistutil is missing: scripts/setup installs libplist-utils";
    plistutil.waitForFinished();
    QFile output(out);
    const QByteArray binary = output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
    EXPECT_TRUE(binary.startsWith("bplist00")) << plistutil.readAllStandardError().toStdString();
    return binary;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Creates the bundle folder with `plist` as its Contents/Info.plist; returns the bundle's path.
inline QString makeBundle(const QString& bundlePath, const QByteArray& plist)
{
    writeFile(bundlePath + QStringLiteral("/Contents/Info.plist"), plist);
    return bundlePath;
}

inline QString makeBundleWithID(const QString& bundlePath, const QString& bundleID)
{
    return makeBundle(bundlePath, xmlWithStrings({{QStringLiteral("CFBundleIdentifier"), bundleID}}));
}

} // namespace TestBundles
