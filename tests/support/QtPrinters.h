#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Failure messages show Qt strings as text rather than as bytes. Every test file sees these,
// included by the build before its own lines.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *out << '}';
}
