#pragma once

#include <QObject>
#include <QStringList>

// The user-visible record of what the program did in this launch. Lives on the main thread,
// is never written to disk, and keeps only the newest lines.
class ActivityLog : public QObject {
    Q_OBJECT
public:
    static constexpr int capacity = 2000;

    static ActivityLog& shared();

    const QStringList& lines() const { return lines_; }
    // Appends the line unchanged, then drops the oldest lines beyond the capacity.
    void add(const QString& line);
    // Empties the log, so each test starts with none of an earlier test's lines.
    void clearForTesting();

signals:
    void changed();

private:
    ActivityLog() = default;
    QStringList lines_;
};
