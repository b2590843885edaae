#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>

#include <functional>

// Icon files of application bundles (".icns"): a table of typed entries, each a 4-byte type
// code and a 4-byte big-endian length that counts its own 8-byte header, after an 8-byte file
// header ("icns" and the file's length). The file comes with any downloaded bundle: only its
// first entries are looked at, and only the one image chosen is decoded.
namespace IcnsImage {

// Entries looked at, at most: an icon file holds a dozen or two.
constexpr int kMostEntries = 64;

// One image entry that can be decoded: a PNG image, or 32-bit colour data with its 8-bit mask
// (the older form, shown by the file's type code).
struct Entry {
    QByteArray type; // the 4-byte type code
    int pixels = 0; // the side in pixels that the type code stands for
    QByteArrayView data; // what follows the entry's header, inside the file
    QByteArrayView mask; // the older form's mask entry, whole; empty when there is none

    bool isPng() const;
};

// The image entries among the file's first kMostEntries entries, in file order. Entries of
// unknown types, and images in a form not decoded here (JPEG 2000), are left out; a length
// that leaves the file ends the table.
QList<Entry> imageEntries(QByteArrayView file);

// The image whose side is nearest `pixels`, the larger on a tie and a PNG before the older form
// of the same side; a null image when the file holds none that decodes.
QImage nearest(QByteArrayView file, int pixels);

// Tests count the entries decoded: the function hears each one's type code. Empty: no one hears.
void setDecodedForTesting(std::function<void(const QByteArray& type)> heard);

} // namespace IcnsImage
