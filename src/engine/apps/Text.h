#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// How the applications subsystem reads names: a character is what a reader sees as one (a
// grapheme cluster, "é" written with a combining accent counts once), and lists of paths or
// keys are ordered by code point, not by UTF-16 unit.
namespace AppScanner::Text {

// The number of characters.
qsizetype characterCount(QStringView text);
// Calls `visit` with each character in turn; stops early when it returns false.
void forEachCharacter(QStringView text, const std::function<bool(QStringView)>& visit);

// Whether the character is a letter or a number in the Unicode sense: its first code point is in
// a letter or number category and the rest are combining marks.
bool isLetterOrNumber(QStringView character);
// The same for number categories only (digits and other numeric characters).
bool isNumber(QStringView character);

// The text with every control or format character and every line or paragraph separator written
// as a visible escape (\n, \t, \r, \x1b, \u009b, \u2028, \U000e0001) and every
// backslash doubled: names from downloaded bundles then stay on one line and send nothing to a
// terminal.
QString visible(QStringView text);

// Code point order, case-sensitive: "\u{FFFD}" comes before "\u{1F600}".
bool codePointLess(QStringView a, QStringView b);

// Whether `visit` holds for one of the beginnings of `key` that a "." follows (the identifiers
// it extends), shortest first, with (`withDot`) or without that dot. The text handed over lives
// as long as `key`.
template <typename Visit> bool anyDotPrefix(const QString& key, bool withDot, Visit visit)
{
    for (qsizetype dot = key.indexOf(QLatin1Char('.')); dot >= 0; dot = key.indexOf(QLatin1Char('.'), dot + 1)) {
        if (visit(QString::fromRawData(key.constData(), withDot ? dot + 1 : dot)))
            return true;
    }
    return false;
}

} // namespace AppScanner::Text
