/*
 * Finds the images in an icns file and decodes the one closest to a wanted size. The table of
 * entries is read first, within the file's bounds; known kinds are then listed with their masks,
 * still undecoded, and only the chosen one is decoded. PNG data goes straight to the PNG reader,
 * while other forms are wrapped in a small icns file for Qt's reader.
 */
#include "ui/components/IcnsImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace IcnsImage {

namespace {

constexpr qsizetype kHeader = 8;
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::function<void(const QByteArray&)> decodedHook;

// The side each type code stands for, and for the older colour forms the type of their mask.
struct Kind {
    const char* type;
    int pixels;
    const char* mask; // nullptr: the entry holds a PNG (or, for ic04 and ic05, raw ARGB data)
};
// Types are compared byte for byte, so case counts: "icsb" is 18 pixels and "icsB" is 36.
constexpr Kind kKinds[] = {
    {"icp4", 16, nullptr},  {"icp5", 32, nullptr},  {"icp6", 64, nullptr},   {"ic07", 128, nullptr},
    {"ic08", 256, nullptr}, {"ic09", 512, nullptr}, {"ic10", 1024, nullptr}, {"ic11", 32, nullptr},
    {"ic12", 64, nullptr},  {"ic13", 256, nullptr}, {"ic14", 512, nullptr},  {"ic04", 16, nullptr},
    {"ic05", 32, nullptr},  {"icsb", 18, nullptr},  {"icsB", 36, nullptr},   {"sb24", 24, nullptr},
    {"SB24", 48, nullptr},  {"is32", 16, "s8mk"},   {"il32", 32, "l8mk"},    {"ih32", 48, "h8mk"},
    {"it32", 128, "t8mk"},
};

const Kind* kindOf(QByteArrayView type)
{
    const auto found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [type](const Kind& kind) { return type == QByteArrayView(kind.type, 4); });
    return found == std::end(kKinds) ? nullptr : found;
}

// Both are views into the caller's bytes, which must outlive the table.
struct Raw {
    QByteArrayView type;
    QByteArrayView whole; // header and data
};

// The first kMostEntries entries of the table.
QList<Raw> table(QByteArrayView file)
{
    QList<Raw> entries;
    if (file.size() < kHeader || !file.startsWith("icns"))
        return entries;
    const quint32 declared = qFromBigEndian<quint32>(file.data() + 4);
    // A believable declared length ends the table, any other gives way to the real size: of 1000
    // bytes, a declared 600 stops at 600, while 5000 or 4 reads to 1000.
    const qsizetype end = declared >= kHeader && declared <= quint64(file.size()) ? qsizetype(declared) : file.size();
    for (qsizetype at = kHeader; at + kHeader <= end && entries.size() < kMostEntries;) {
        const quint32 length = qFromBigEndian<quint32>(file.data() + at + 4);
        // A length includes its own header, so one below 8 is broken, and 0 would keep the loop on
        // the same spot. The entries read before a bad one are kept.
        if (length < kHeader || length > quint64(end - at))
            break;
        entries.append({file.sliced(at, 4), file.sliced(at, length)});
        at += length;
    }
    return entries;
}

// An icon file holding only the entry (and its mask): Qt's reader then has one image to find.
QByteArray alone(const Entry& entry)
{
    const qsizetype length = kHeader + entry.data.size();
    QByteArray file("icns");
    // Room for the total length, which is known only once the mask has been added.
    file.append(QByteArray(4, '\0'));
    file.append(entry.type);
    QByteArray entryLength(4, '\0');
    qToBigEndian<quint32>(quint32(length), entryLength.data());
    file.append(entryLength);
    file.append(entry.data);
    file.append(entry.mask);
    // With 100 bytes of data and a mask entry of 264, the entry's length is 108 and the file's 8 +
    // 108 + 264 = 380. The mask brings its own header.
    qToBigEndian<quint32>(quint32(file.size()), file.data() + 4);
    return file;
}

QImage decode(const Entry& entry)
{
    if (decodedHook)
        decodedHook(entry.type);
    if (entry.isPng())
        return QImage::fromData(entry.data, "PNG");
    QByteArray file = alone(entry);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "icns").read();
}

} // namespace

bool Entry::isPng() const
{
    return data.startsWith(kPngSignature);
}

QList<Entry> imageEntries(QByteArrayView file)
{
    const QList<Raw> raw = table(file);
    QList<Entry> entries;
    for (const Raw& candidate : raw) {
        const Kind* kind = kindOf(candidate.type);
        if (!kind)
            continue;
        Entry entry {candidate.type.toByteArray(), kind->pixels, candidate.whole.sliced(kHeader), {}};
        if (kind->mask) {
            // Searches the whole table, as the mask may stand before or after its colours. Without
            // one the entry is still listed, with an empty mask.
            const auto mask = std::find_if(raw.cbegin(), raw.cend(), [kind](const Raw& other) {
                return other.type == QByteArrayView(kind->mask, 4);
            });
            if (mask != raw.cend())
                entry.mask = mask->whole;
        } else if (!entry.isPng() && !entry.data.startsWith("ARGB")) {
            continue; // JPEG 2000: no reader for it here
        }
        entries.append(entry);
    }
    return entries;
}

// For 48 pixels with 32 and 64 on offer, both are 16 away and the larger wins, as shrinking loses
// less than enlarging. At equal size a PNG goes first, then the earlier entry. With no usable
// entry the image is null.
QImage nearest(QByteArrayView file, int pixels)
{
    const QList<Entry> entries = imageEntries(file);
    const auto better = [pixels](const Entry& a, const Entry& b) {
        const int distanceA = std::abs(a.pixels - pixels);
        const int distanceB = std::abs(b.pixels - pixels);
        if (distanceA != distanceB)
            return distanceA < distanceB;
        if (a.pixels != b.pixels)
            return a.pixels > b.pixels;
        return a.isPng() && !b.isPng();
    };
    const auto chosen = std::min_element(entries.cbegin(), entries.cend(), better);
    return chosen == entries.cend() ? QImage() : decode(*chosen);
}

void setDecodedForTesting(std::function<void(const QByteArray& type)> heard)
{
    decodedHook = std::move(heard);
}

} // namespace IcnsImage
