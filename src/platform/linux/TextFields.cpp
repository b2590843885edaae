/*
 * Cuts text into views and parses single words strictly. The views point into the caller's buffer,
 * which must outlive them.
 */
#include "platform/linux/TextFields.h"

#include <cmath>
#include <limits>

namespace Platform::TextFields {

QList<QByteArrayView> lines(QByteArrayView text)
{
    QList<QByteArrayView> result;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        // Empty lines are kept: "a\n\nb\n" gives "a", "" and "b", and the closing line feed adds
        // no fourth.
        result.append(text.sliced(start, end - start));
        start = end + 1;
    }
    return result;
}

QList<QByteArrayView> words(QByteArrayView line)
{
    QList<QByteArrayView> result;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // After trailing blanks both indexes stand at the end, and no empty word is added.
        if (i > start)
            result.append(line.sliced(start, i - start));
    }
    return result;
}

std::optional<quint64> unsignedNumber(QByteArrayView word)
{
    if (word.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const quint64 digit = quint64(c - '0');
        // Tested before multiplying, which would wrap silently: after 1844674407370955161 a digit
        // of 5 still fits, being the maximum itself, while a 6 is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<double> decimal(QByteArrayView word)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

} // namespace Platform::TextFields
