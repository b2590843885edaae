#include "platform/linux/PropertyList.h"

#include <optional>

// The binary form ("bplist00"): a header, the objects, a table of object offsets and a 32-byte
// trailer giving the widths of offsets and references, the object count, the top object and
// where the table starts. Every number read from the file is checked before it is used as an
// offset, a count or a reference, with arithmetic that cannot overflow. Only the top-level
// dictionary and its direct values are looked at, so nothing is entered twice and a cycle of
// references leads nowhere.
namespace Platform::PropertyList {

namespace {

constexpr quint64 headerBytes = 8;
constexpr quint64 trailerBytes = 32;

// The high nibble of an object's first byte.
enum Type : quint8 {
    simple = 0x0,
    integer = 0x1,
    real = 0x2,
    date = 0x3,
    data = 0x4,
    ascii = 0x5,
    utf16 = 0x6,
    uid = 0x8,
    array = 0xA,
    set = 0xC,
    dictionary = 0xD,
};

bool knownMarker(quint8 marker)
{
    const quint8 size = marker & 0x0F;
    switch (marker >> 4) {
    case simple:
        return marker == 0x00 || marker == 0x08 || marker == 0x09 || marker == 0x0F;
    case integer:
        return size <= 4;
    case real:
        return size == 2 || size == 3;
    case date:
        return marker == 0x33;
    case data:
    case ascii:
    case utf16:
    case uid:
    case array:
    case set:
    case dictionary:
        return true;
    default:
        return false;
    }
}

class BinaryReader {
public:
    explicit BinaryReader(QByteArrayView bytes)
        : bytes_(bytes)
        , size_(static_cast<quint64>(bytes.size()))
    {
    }

    std::optional<Strings> read();

private:
    enum class Found { string, other, malformed };

    quint8 byteAt(quint64 at) const { return static_cast<quint8>(bytes_[static_cast<qsizetype>(at)]); }
    // A big-endian number of 1 to 8 bytes lying wholly before `limit`.
    std::optional<quint64> number(quint64 at, quint64 width, quint64 limit) const;
    // Where object `ref` starts, inside the object area.
    std::optional<quint64> objectAt(quint64 ref) const;
    // The count of the object at `at` (in its marker, or in an integer after it) and where its
    // contents start, when `count` units of `unitBytes` fit before the offset table.
    struct Contents {
        quint64 count = 0;
        quint64 start = 0;
    };
    std::optional<Contents> contents(quint64 at, quint64 unitBytes) const;
    Found string(quint64 ref, QString& text);

    QByteArrayView bytes_;
    quint64 size_ = 0;
    quint64 offsetWidth_ = 0;
    quint64 refWidth_ = 0;
    quint64 objects_ = 0;
    quint64 table_ = 0; // where the offset table starts: the end of the object area
    // Characters may be decoded only up to the file's own size: objects that overlap each other
    // could otherwise make a small file decode into gigabytes.
    quint64 budget_ = 0;
    QHash<quint64, QString> decoded_; // by offset, so an object referenced many times is decoded once
};

std::optional<quint64> BinaryReader::number(quint64 at, quint64 width, quint64 limit) const
{
    if (width < 1 || width > 8 || limit > size_ || at > limit || width > limit - at)
        return std::nullopt;
    quint64 value = 0;
    for (quint64 i = 0; i < width; ++i)
        value = (value << 8) | byteAt(at + i);
    return value;
}

std::optional<quint64> BinaryReader::objectAt(quint64 ref) const
{
    if (ref >= objects_)
        return std::nullopt;
    // The table was checked to hold `objects_` entries, so this cannot overflow.
    const auto at = number(table_ + ref * offsetWidth_, offsetWidth_, size_ - trailerBytes);
    if (!at || *at < headerBytes || *at >= table_)
        return std::nullopt;
    return at;
}

std::optional<BinaryReader::Contents> BinaryReader::contents(quint64 at, quint64 unitBytes) const
{
    Contents found;
    const quint8 marker = byteAt(at);
    if ((marker & 0x0F) != 0x0F) {
        found = {static_cast<quint64>(marker & 0x0F), at + 1};
    } else {
        if (at + 1 >= table_)
            return std::nullopt;
        const quint8 countMarker = byteAt(at + 1);
        if ((countMarker >> 4) != integer || (countMarker & 0x0F) > 3)
            return std::nullopt;
        const quint64 width = quint64(1) << (countMarker & 0x0F);
        const auto count = number(at + 2, width, table_);
        if (!count)
            return std::nullopt;
        found = {*count, at + 2 + width};
    }
    if (found.start > table_ || found.count > (table_ - found.start) / unitBytes)
        return std::nullopt;
    return found;
}

BinaryReader::Found BinaryReader::string(quint64 ref, QString& text)
{
    const auto at = objectAt(ref);
    if (!at)
        return Found::malformed;
    const quint8 marker = byteAt(*at);
    const quint8 type = marker >> 4;
    if (type != ascii && type != utf16)
        return knownMarker(marker) ? Found::other : Found::malformed;
    if (const auto cached = decoded_.constFind(*at); cached != decoded_.constEnd()) {
        text = *cached;
        return Found::string;
    }
    const quint64 unit = type == ascii ? 1 : 2;
    const auto found = contents(*at, unit);
    if (!found || found->count * unit > budget_)
        return Found::malformed;
    budget_ -= found->count * unit;
    const char* start = bytes_.data() + found->start;
    const auto count = static_cast<qsizetype>(found->count);
    if (type == ascii) {
        text = QString::fromLatin1(start, count);
    } else {
        text = QString(count, Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < count; ++i)
            out[i] = QChar(static_cast<char16_t>((static_cast<quint8>(start[2 * i]) << 8)
                                                 | static_cast<quint8>(start[2 * i + 1])));
    }
    decoded_.insert(*at, text);
    return Found::string;
}

std::optional<Strings> BinaryReader::read()
{
    // A header, at least one object byte, at least one table byte and the trailer.
    if (size_ < headerBytes + 2 + trailerBytes || !bytes_.startsWith(QByteArrayView("bplist00")))
        return std::nullopt;
    const quint64 trailer = size_ - trailerBytes;
    offsetWidth_ = byteAt(trailer + 6);
    refWidth_ = byteAt(trailer + 7);
    const auto objects = number(trailer + 8, 8, size_);
    const auto top = number(trailer + 16, 8, size_);
    const auto table = number(trailer + 24, 8, size_);
    if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8 || !objects || !top || !table)
        return std::nullopt;
    objects_ = *objects;
    table_ = *table;
    if (objects_ == 0 || *top >= objects_ || table_ <= headerBytes || table_ >= trailer
        || (trailer - table_) / offsetWidth_ < objects_)
        return std::nullopt;
    budget_ = size_;

    const auto at = objectAt(*top);
    if (!at || (byteAt(*at) >> 4) != dictionary)
        return std::nullopt;
    const auto entries = contents(*at, 2 * refWidth_);
    if (!entries)
        return std::nullopt;
    // Keys first, then values, each `refWidth_` wide; contents() checked that all of them fit.
    const quint64 valuesStart = entries->start + entries->count * refWidth_;
    Strings result;
    for (quint64 i = 0; i < entries->count; ++i) {
        const auto keyRef = number(entries->start + i * refWidth_, refWidth_, table_);
        const auto valueRef = number(valuesStart + i * refWidth_, refWidth_, table_);
        QString key;
        QString value;
        if (!keyRef || !valueRef || string(*keyRef, key) != Found::string)
            return std::nullopt;
        switch (string(*valueRef, value)) {
        case Found::string:
            result.insert(key, value);
            break;
        case Found::other: // a later entry of the same key wins, as in the XML form
            result.remove(key);
            break;
        case Found::malformed:
            return std::nullopt;
        }
    }
    return result;
}

} // namespace

Strings fromBinary(QByteArrayView data)
{
    return BinaryReader(data).read().value_or(Strings());
}

} // namespace Platform::PropertyList
