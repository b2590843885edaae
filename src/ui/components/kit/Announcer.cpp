#include "ui/components/kit/Announcer.h"

#include "ui/components/kit/ChangeNotices.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char kNoteName[] = "kitAnnouncement";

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

} // namespace

namespace Kit {

void announce(QWidget* from, const QString& words)
{
    if (!from || words.isEmpty() || !QAccessible::isActive())
        return;
    QWidget* window = from->window();
    // The changes that led to the result are told first: a reader that meets the result behind a
    // long queue of them may drop it.
    afterChangesTold(window, [window, words] {
        // Only the newest stays: a reader asks for the words once it hears of them.
        delete window->findChild<QWidget*>(QLatin1String(kNoteName), Qt::FindDirectChildrenOnly);
        auto* note = new Note(words, window);
        QAccessibleEvent shown(note, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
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
