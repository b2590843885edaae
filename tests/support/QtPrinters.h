#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Failure messages show Qt strings as text rather than as bytes, with line breaks and tabs
// escaped so one string stays on one line. Every test file sees these, included by the build
// before its own lines.
inline void PrintTo(const QString& text, std::ostream* out)
{
    QString shown = text;
    shown.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    *out << '"' << shown.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(list.at(i), out);
    }
    *out << '}';
}
