#include "engine/apps/Text.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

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
    for (qsizetype at = 0; at < common; ++at) {
        const char16_t left = a.at(at).unicode();
        const char16_t right = b.at(at).unicode();
        if (left != right)
            return inCodePointOrder(left) < inCodePointOrder(right);
    }
    return a.size() < b.size();
}

} // namespace AppScanner::Text
