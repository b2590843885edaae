/*
 * Splits text into the characters a reader sees, classifies them, orders strings by code point and
 * escapes what would not show. Counting and visiting share a quick path for simple text and
 * otherwise use the grapheme boundary finder. The functions keep no state between calls.
 */
#include "engine/apps/Text.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace AppScanner::Text {

namespace {

// Below U+0300 every code unit is a character of its own, except a carriage return followed by
// a line feed; most names never need the boundary finder.
bool isSimple(QStringView text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x300 || c == u'\r'; });
}

// The first code point passes `base`, every other one is a combining mark.
bool isBasePlusMarks(QStringView character, bool (*base)(char32_t))
{
    const QList<uint> points = character.toUcs4();
    // Empty text fails before first() is reached. An "e" followed by U+0301 passes as a letter;
    // two letters in one view fail, as the second is no mark.
    return !points.isEmpty() && base(points.first())
        && std::all_of(points.begin() + 1, points.end(), [](uint point) { return QChar::isMark(char32_t(point)); });
}

bool isLetterOrNumberPoint(char32_t point)
{
    return QChar::isLetterOrNumber(point);
}

bool isNumberPoint(char32_t point)
{
    return QChar::isNumber(point);
}

// UTF-16 orders the surrogates (U+D800 to U+DFFF) before U+E000 to U+FFFF; code points put the
// characters they encode after them.
char16_t inCodePointOrder(char16_t unit)
{
    // The two ranges swap places: E000 to FFFF moves down to D800 to F7FF, and the surrogates move
    // up to F800 to FFFF. So U+FFFD becomes F7FD and sorts before U+1F600, whose first unit D83D
    // becomes F83D.
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

} // namespace

qsizetype characterCount(QStringView text)
{
    if (isSimple(text))
        return text.size() - text.count(u"\r\n");
    qsizetype count = 0;
    forEachCharacter(text, [&count](QStringView) {
        ++count;
        return true;
    });
    return count;
}

void forEachCharacter(QStringView text, const std::function<bool(QStringView)>& visit)
{
    if (isSimple(text)) {
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype length = text.mid(at).startsWith(u"\r\n") ? 2 : 1;
            if (!visit(text.mid(at, length)))
                return;
            at += length;
        }
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    // The finder returns -1 when no boundary is left, which is below start and ends the loop.
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        if (!visit(text.mid(start, end - start)))
            return;
        start = end;
    }
}

bool isLetterOrNumber(QStringView character)
{
    return isBasePlusMarks(character, isLetterOrNumberPoint);
}

bool isNumber(QStringView character)
{
    return isBasePlusMarks(character, isNumberPoint);
}

bool codePointLess(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    // Sorted names share long beginnings ("com.maker."): those are skipped four units at a time.
    qsizetype at = 0;
    // The blocks are compared for equality only, so byte order does not matter. On a difference
    // `at` stays at the block's start, and the loop below finds the unit that decides. For
    // "com.maker.a" and "com.maker.b" two blocks match, and units 8 to 10 are compared singly.
    for (; at + 4 <= common; at += 4) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        std::memcpy(&left, a.utf16() + at, sizeof left);
        std::memcpy(&right, b.utf16() + at, sizeof right);
        if (left != right)
            break;
    }
    for (; at < common; ++at) {
        const char16_t left = a.at(at).unicode();
        const char16_t right = b.at(at).unicode();
        if (left != right)
            return inCodePointOrder(left) < inCodePointOrder(right);
    }
    // When one text begins the other, the shorter comes first; equal texts give false, as a sort's
    // comparison must.
    return a.size() < b.size();
}

QString visible(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const char32_t point : text.toUcs4()) {
        // The listed categories leave the switch for the escapes below; any other code point is
        // appended and continues with the next one.
        switch (QChar::category(point)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            break;
        default:
            // Doubling keeps a backslash typed before an "n" distinct from the escape for a real
            // line feed.
            if (point == U'\\')
                shown += QLatin1String("\\\\");
            else
                shown += QString::fromUcs4(&point, 1);
            continue;
        }
        if (point == U'\n')
            shown += QLatin1String("\\n");
        else if (point == U'\t')
            shown += QLatin1String("\\t");
        else if (point == U'\r')
            shown += QLatin1String("\\r");
        else if (point < 0x80)
            shown += QStringLiteral("\\x%1").arg(uint(point), 2, 16, QLatin1Char('0'));
        else if (point <= 0xFFFF)
            shown += QStringLiteral("\\u%1").arg(uint(point), 4, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\U%1").arg(uint(point), 8, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace AppScanner::Text
