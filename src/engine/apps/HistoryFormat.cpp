/*
 * Turns the history into JSON text and back. encode() sorts the entries and writes the text by
 * hand through quoted() and formatDate(), so spacing, key order and escapes are fixed here;
 * decode() leaves the parsing to QJsonDocument, checks each entry and reads its date with
 * parseDate(). Decoding is all or nothing: one bad entry rejects the whole list. Fractions of a
 * second are lost on encoding.
 */
#include "engine/apps/HistoryFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace AppScanner::HistoryFormat {

namespace {

// A JSON string as the platform's encoder writes it: the forward slash escaped too, other
// text as UTF-8. A lone surrogate has no UTF-8 form and is written as an escape.
QByteArray quoted(const QString& text)
{
    QByteArray out("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'/':
            out += "\\/";
            continue;
        case u'\b':
            out += "\\b";
            continue;
        case u'\f':
            out += "\\f";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (unit < 0x20) {
            out += "\\u" + QByteArray::number(unit, 16).rightJustified(4, '0');
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Both halves are converted together, as neither has a UTF-8 form alone, and the extra
            // step of i keeps the low half from being handled again.
            out += QString(text.constData() + i, 2).toUtf8();
            ++i;
        } else if (c.isSurrogate()) {
            out += "\\u" + QByteArray::number(unit, 16);
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out + '"';
}

// Lower-cased names compare by code point, not by UTF-16 unit: "\u{FFFD}" before "\u{1F600}".
QList<uint> sortKey(const QString& name)
{
    // toUcs4() joins surrogate pairs: as UTF-16, U+1F600 starts with 0xD83D and would sort before
    // U+FFFD.
    return name.toLower().toUcs4();
}

} // namespace

QString formatDate(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:Z|([+-])([0-9]{2}):([0-9]{2}))$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // The pattern lets through 2023-02-30 or hour 24; QDate and QTime turn such numbers into
    // invalid values.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime date(day, time, Qt::UTC);
    if (match.hasCaptured(7)) {
        // The pattern only ensures two digits each, so the ranges of the offset are checked here.
        if (number(8) > 23 || number(9) > 59)
            return std::nullopt;
        const int offset = (number(8) * 60 + number(9)) * 60;
        // The fields were read as UTC, so the offset is taken back out: 12:00:00+02:00 gives 7200
        // seconds, subtracted to make 10:00:00 UTC.
        date = date.addSecs(match.capturedView(7) == QLatin1String("+") ? -offset : offset);
    }
    return date;
}

QByteArray encode(QList<SeenApp> apps)
{
    QList<std::pair<QList<uint>, SeenApp>> keyed;
    keyed.reserve(apps.size());
    // The key is made once per entry, before the entry is moved from; the sort then compares keys
    // alone.
    for (SeenApp& app : apps)
        keyed.append({sortKey(app.name), std::move(app)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The code below would give "[\n]" for an empty list, without the blank line.
    if (keyed.isEmpty())
        return "[\n\n]";
    QByteArray out("[\n");
    for (qsizetype i = 0; i < keyed.size(); ++i) {
        const SeenApp& app = keyed.at(i).second;
        out += "  {\n    \"bundleID\" : " + quoted(app.bundleID) + ",\n    \"lastSeen\" : "
            + quoted(formatDate(app.lastSeen)) + ",\n    \"name\" : " + quoted(app.name) + "\n  }";
        out += i + 1 < keyed.size() ? ",\n" : "\n";
    }
    return out + ']';
}

std::optional<QList<SeenApp>> decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<SeenApp> apps;
    for (const QJsonValue& element : document.array()) {
        // toObject() gives an empty object for anything else, whose values are undefined; the
        // check below then rejects it.
        const QJsonObject object = element.toObject();
        const QJsonValue bundleID = object.value(QLatin1String("bundleID"));
        const QJsonValue name = object.value(QLatin1String("name"));
        const QJsonValue lastSeen = object.value(QLatin1String("lastSeen"));
        if (!element.isObject() || !bundleID.isString() || !name.isString() || !lastSeen.isString())
            return std::nullopt;
        const auto date = parseDate(lastSeen.toString());
        if (!date)
            return std::nullopt;
        apps.append({bundleID.toString(), name.toString(), *date});
    }
    return apps;
}

} // namespace AppScanner::HistoryFormat
