#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What one operation did at one path (delete, empty, move to the Trash, run a clean-up
// command): the value callers decide by, and the one line the activity log shows for it.
struct Outcome {
    enum class Kind { done, skipped, failed, trashed };

    Kind kind = Kind::done;
    // The path acted on, as given; empty for a command, whose text stands in `detail`.
    QString path;
    // What the line shows after the path (its own separator included), or the whole text of a
    // command outcome.
    QString detail;
    // The tag the line shows when it is not the kind's own: a folder of which not one entry
    // could be deleted failed, but its line still reads as the count of a clean ("[done] …
    // removed 0 items (3 locked/failed)").
    std::optional<Kind> shownAs;

    static Outcome done(const QString& path, const QString& detail = {});
    static Outcome skipped(const QString& path, const QString& detail);
    static Outcome failed(const QString& path, const QString& detail);
    static Outcome trashed(const QString& path);
    // A command's outcome: no path, its text instead.
    static Outcome command(Kind kind, const QString& text);

    // "[done] ~/x — removed 3 items": the tag, the display form of the path and the detail.
    QString line() const;
    // The line without its tag: what a failed task says.
    QString message() const;
};

// The log lines of several outcomes, in order.
QStringList linesOf(const QList<Outcome>& outcomes);
