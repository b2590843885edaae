#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;

// Tells a screen reader, in a screen's own words, the result of work the screen shows: a scan, a
// clean, a move to the Trash. Where the screen shows the result in a place marked for it, the
// focus goes there when the user's control went with the work. A result is told once, as its run
// ends while the screen is shown: a store publishes many changes during one run, and a screen
// made again or shown again after the run has nothing new to tell.
class ResultAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit ResultAnnouncer(QWidget* screen);

    // One kind of work: whether it runs, and the words for its result once a run has ended
    // (nothing is told for empty words).
    void add(std::function<bool()> running, std::function<QString()> words);
    // Work that runs for several things at once, each in a run of its own: the keys of those that
    // run, and the words for the one whose run ended.
    void addEach(std::function<QSet<QString>()> running, std::function<QString(const QString&)> words);

    // Connected to the store's change: looks at the work once the change under way is through,
    // when a run's end has been published in full (a failure along with it, say).
    void follow();

private:
    struct Work {
        std::function<QSet<QString>()> running;
        std::function<QString(const QString&)> words;
        QSet<QString> seen; // the runs under way at the last look
        QSet<QString> followUps; // runs a store started as another ended: that result tells them
    };

    void look();
    void tell(const QString& words);
    void rest(const QString& words);

    QWidget* screen_;
    QList<Work> works_;
    bool lookPending_ = false;
};
