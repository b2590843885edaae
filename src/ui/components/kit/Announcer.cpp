#include "ui/components/kit/Announcer.h"

#include "ui/components/kit/ChangeNotices.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr char kNoteName[] = "kitAnnouncement";
// A window that is not given back within this long (the user went to another program) is not
// waited for any more.
constexpr int kActivationWaitMs = 2000;

// A notification that is never drawn: a reader speaks an object of this role when it shows.
// Qt 6.4 sends no announcement event, and its bridge drops the alert event; a notification
// showing is what Orca speaks. Each one is a new object, since a reader keeps the name of one
// it has met and would say the old words again.
class Note : public QWidget {
public:
    Note(const QString& words, QWidget* window)
        : QWidget(window)
        , words_(words)
    {
        setObjectName(QLatin1String(kNoteName));
        setFocusPolicy(Qt::NoFocus);
    }

    const QString& words() const { return words_; }

private:
    QString words_;
};

class NoteAccessible : public QAccessibleWidget {
public:
    explicit NoteAccessible(Note* note)
        : QAccessibleWidget(note, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const Note*>(widget())->words() : QString();
    }
};

// Runs its work once, when its window is activated or its wait runs out, whichever is first.
class ActivationWait : public QObject {
public:
    ActivationWait(QWidget* window, std::function<void()> then)
        : QObject(window)
        , then_(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kActivationWaitMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            // The window's focus is given back as it activates: the work follows that.
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run()
    {
        if (!then_)
            return;
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> then_;
};

} // namespace

namespace Kit {

void whenActive(QWidget* from, std::function<void()> then)
{
    QWidget* window = from->window();
    QWidget* active = QApplication::activeWindow();
    if (!active || active == window)
        then();
    else
        new ActivationWait(window, std::move(then));
}

void announce(QWidget* from, const QString& words)
{
    if (!from || words.isEmpty() || !QAccessible::isActive())
        return;
    QWidget* window = from->window();
    // The changes that led to the result are told first: a reader that meets the result behind a
    // long queue of them may drop it.
    afterChangesTold(window, [window, words] {
        whenActive(window, [window, words] {
            // Only the newest stays: a reader asks for the words once it hears of them.
            delete window->findChild<QWidget*>(QLatin1String(kNoteName), Qt::FindDirectChildrenOnly);
            auto* note = new Note(words, window);
            QAccessibleEvent shown(note, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
        });
    });
}

void announceSelection(QWidget* tab)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tab))
        announce(tab, selectionWords(iface->text(QAccessible::Name)));
}

QString selectionWords(const QString& tabName)
{
    return tabName + QStringLiteral(", selected");
}

QAccessibleInterface* announcementInterface(QObject* object)
{
    if (auto* note = dynamic_cast<Note*>(object))
        return new NoteAccessible(note);
    return nullptr;
}

} // namespace Kit
