#include "ui/components/ResultAnnouncer.h"

#include "ui/components/kit/Announcer.h"
#include "ui/components/kit/ChangeNotices.h"
#include "ui/components/kit/FocusKeeper.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

#include <QWidget>

ResultAnnouncer::ResultAnnouncer(QWidget* screen)
    : QObject(screen)
    , screen_(screen)
{
}

void ResultAnnouncer::add(std::function<bool()> running, std::function<QString()> words)
{
    addEach([running = std::move(running)] { return running() ? QSet<QString> {QString()} : QSet<QString>(); },
            [words = std::move(words)](const QString&) { return words(); });
}

void ResultAnnouncer::addEach(std::function<QSet<QString>()> running, std::function<QString(const QString&)> words)
{
    // A run under way when the screen is made ends on it: its end is the screen's to tell.
    QSet<QString> seen = running();
    works_.append({std::move(running), std::move(words), std::move(seen), {}});
}

void ResultAnnouncer::follow()
{
    if (lookPending_)
        return;
    lookPending_ = true;
    QMetaObject::invokeMethod(this, &ResultAnnouncer::look, Qt::QueuedConnection);
}

void ResultAnnouncer::look()
{
    lookPending_ = false;
    QList<std::pair<const Work*, QString>> ended;
    QList<QSet<QString>> started;
    bool anyEnded = false;
    for (Work& work : works_) {
        const QSet<QString> now = work.running();
        for (const QString& key : std::as_const(work.seen)) {
            if (now.contains(key))
                continue;
            anyEnded = true;
            if (!work.followUps.remove(key))
                ended.append({&work, key});
        }
        started.append(now - work.seen);
        work.seen = now;
    }
    // Work a store starts as another run ends, such as the rescan after a move, only shows what
    // that run left: its result is the one to hear, not a second one moments later.
    if (anyEnded) {
        for (qsizetype i = 0; i < works_.size(); ++i)
            works_[i].followUps.unite(started.at(i));
    }
    if (!screen_->isVisible())
        return;
    for (const auto& [work, key] : std::as_const(ended))
        tell(work->words(key));
}

void ResultAnnouncer::tell(const QString& words)
{
    if (words.isEmpty())
        return;
    // Once the changes the result shows are told and the window is back from any alert, the focus
    // goes to the result where the screen shows one: a reader behind on a long queue drops a
    // notification, but never the focus, and it prunes the changes queued before it.
    Kit::afterChangesTold(this, [this, words] {
        Kit::whenActive(screen_, [self = QPointer<ResultAnnouncer>(this), words] {
            if (self)
                self->rest(words);
        });
    });
}

void ResultAnnouncer::rest(const QString& words)
{
    QWidget* place = Kit::restFocusOnResult(screen_);
    QAccessibleInterface* iface = place ? QAccessible::queryAccessibleInterface(place) : nullptr;
    // What the place does not say, as a failure beside what was freed, is still told.
    if (!iface || !iface->text(QAccessible::Name).contains(words))
        Kit::announce(screen_, words);
}
