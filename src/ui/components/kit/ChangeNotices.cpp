#include "ui/components/kit/ChangeNotices.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Changes are told once they have been quiet this long, or this long after the first of them: a
// scan publishes a change for each place it measures, and a reader hears where they settle rather
// than every step; a scan over in less than that tells nothing of its start. Each telling leaves
// the reader time to work through the last before the next comes.
constexpr int kQuietMs = 150;
constexpr int kLongestWaitMs = 1000;

// What an object was last told: the parts in `known` hold the value the reader has.
struct Told {
    Kit::ToldParts known;
    QString name;
    QString description;
    bool checked = false;
    bool mixed = false;
    bool disabled = false;
    bool selected = false;
};

void filter(QAccessibleEvent* event);

std::function<void(QAccessibleEvent*)>& readerForTesting()
{
    static std::function<void(QAccessibleEvent*)> reader;
    return reader;
}

// Sends `event` to the reader past the filter below. Where something else listens in its place
// (a test), that listener hears it.
void pass(QAccessibleEvent* event)
{
    if (readerForTesting()) {
        readerForTesting()(event);
        return;
    }
    const QAccessible::UpdateHandler listener = QAccessible::installUpdateHandler(nullptr);
    if (listener != filter)
        QAccessible::installUpdateHandler(listener);
    QAccessible::updateAccessibility(event);
    if (listener == filter)
        QAccessible::installUpdateHandler(filter);
}

class Gatherer : public QObject {
public:
    Gatherer()
        : QObject(qApp)
    {
        quiet_.setSingleShot(true);
        quiet_.setInterval(kQuietMs);
        longest_.setSingleShot(true);
        longest_.setInterval(kLongestWaitMs);
        for (QTimer* timer : {&quiet_, &longest_})
            connect(timer, &QTimer::timeout, this, [this] { tell(); });
    }

    // Keeps what `object` shows now as what the reader has: unless a change waits to be told,
    // which was measured against what was told before it. With `justSwitched` it was switched on
    // or off a moment ago, so the reader has it the other way.
    void remember(QWidget* object, bool justSwitched = false)
    {
        if (pending_.contains(object) || prompt_.contains(object))
            return;
        watch(object);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        if (!iface)
            return;
        Told& told = told_[object] = current(iface);
        if (justSwitched)
            told.disabled = !told.disabled;
    }

    void note(QWidget* object, Kit::ToldParts parts)
    {
        watch(object);
        // A tick of the focused control is told at once: the reader speaks it, as the answer to the
        // key just pressed.
        if (object == QApplication::focusWidget() && parts.testFlag(Kit::Told::checked)) {
            prompt_[object] |= Kit::Told::checked;
            parts &= ~Kit::ToldParts(Kit::Told::checked);
            if (!promptPending_) {
                promptPending_ = true;
                QMetaObject::invokeMethod(this, &Gatherer::tellPrompt, Qt::QueuedConnection);
            }
        }
        if (!parts)
            return;
        pending_[object] |= parts;
        quiet_.start();
        if (!longest_.isActive())
            longest_.start();
    }

    // Runs `then` on a later turn of the event loop, unless `context` has gone by then.
    void after(QObject* context, std::function<void()> then)
    {
        afterwards_.append({context, std::move(then)});
        if (afterwards_.size() == 1)
            QMetaObject::invokeMethod(this, &Gatherer::runAfterwards, Qt::QueuedConnection);
    }

    bool pending() const { return !pending_.isEmpty() || !prompt_.isEmpty() || !afterwards_.isEmpty(); }

    // Tells everything gathered, at once.
    void tell()
    {
        quiet_.stop();
        longest_.stop();
        tellPrompt();
        tellAll(std::exchange(pending_, {}));
    }

private:
    void runAfterwards()
    {
        for (auto& [context, then] : std::exchange(afterwards_, {})) {
            if (context)
                then();
        }
    }

    void tellPrompt()
    {
        promptPending_ = false;
        tellAll(std::exchange(prompt_, {}));
    }

    void tellAll(const QHash<QObject*, Kit::ToldParts>& changes)
    {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            tell(it.key(), it.value());
    }

    void watch(QObject* object)
    {
        if (told_.contains(object) || pending_.contains(object) || prompt_.contains(object))
            return;
        connect(object, &QObject::destroyed, this, [this](QObject* gone) {
            pending_.remove(gone);
            prompt_.remove(gone);
            told_.remove(gone);
        });
    }

    static Told current(QAccessibleInterface* iface)
    {
        const QAccessible::State state = iface->state();
        return {Kit::ToldParts(~0), iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                state.checked,      state.checkStateMixed,          state.disabled,
                state.selected};
    }

    void tell(QObject* object, Kit::ToldParts parts)
    {
        if (!QAccessible::isActive())
            return;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        if (!iface)
            return;
        const Told before = told_.value(object);
        const Told now = current(iface);
        // Only what is told here is now what the reader has; another part may wait its turn.
        Told& kept = told_[object];
        kept.known |= parts;
        if (parts.testFlag(Kit::Told::name))
            kept.name = now.name;
        if (parts.testFlag(Kit::Told::description))
            kept.description = now.description;
        if (parts.testFlag(Kit::Told::checked)) {
            kept.checked = now.checked;
            kept.mixed = now.mixed;
        }
        if (parts.testFlag(Kit::Told::reach))
            kept.disabled = now.disabled;
        if (parts.testFlag(Kit::Told::selected))
            kept.selected = now.selected;
        // A part told before is told again only when it shows something else; one never told is
        // told as it is.
        auto changed = [&](Kit::Told part, bool differs) {
            return parts.testFlag(part) && (!before.known.testFlag(part) || differs);
        };
        if (changed(Kit::Told::name, now.name != before.name))
            send(object, QAccessible::NameChanged);
        if (changed(Kit::Told::description, now.description != before.description))
            send(object, QAccessible::DescriptionChanged);
        if (changed(Kit::Told::checked, now.checked != before.checked || now.mixed != before.mixed)) {
            QAccessible::State states;
            states.checked = true;
            states.checkStateMixed = true;
            QAccessibleStateChangeEvent event(object, states);
            pass(&event);
        }
        if (changed(Kit::Told::reach, now.disabled != before.disabled)) {
            QAccessible::State states;
            states.disabled = true;
            QAccessibleStateChangeEvent event(object, states);
            pass(&event);
        }
        // Qt's bridge tells a selected state as it tells a selection.
        if (changed(Kit::Told::selected, now.selected != before.selected))
            send(object, QAccessible::Selection);
        // The items are read again as a whole: there is no one value to compare.
        if (parts.testFlag(Kit::Told::items))
            send(object, QAccessible::ObjectReorder);
    }

    static void send(QObject* object, QAccessible::Event type)
    {
        QAccessibleEvent event(object, type);
        pass(&event);
    }

    QTimer quiet_;
    QTimer longest_;
    QHash<QObject*, Kit::ToldParts> pending_;
    QHash<QObject*, Kit::ToldParts> prompt_;
    bool promptPending_ = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> afterwards_;
    QHash<QObject*, Told> told_;
};

Gatherer& gatherer()
{
    static auto* shared = new Gatherer;
    return *shared;
}

// Qt's own widgets tell a change of their title or of being enabled as it happens, each one
// at once, also while a screen is being built and before anyone could have read it. Those
// changes join the gathered ones; the rest passes on as it comes.
void filter(QAccessibleEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(event->object());
    const QAccessible::Event type = event->type();
    // A widget enabled or disabled (a reader hears of its checked state or a window's activation
    // first, when one event carries those too).
    const bool disabling = type == QAccessible::StateChanged && [event] {
        const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        return changed.disabled && !changed.checked && !changed.active;
    }();
    if (!widget || !(type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged || disabling)) {
        pass(event);
        return;
    }
    if (!widget->testAttribute(Qt::WA_WState_Created))
        return;
    // Only being switched changed: the reader has it the other way round, and nothing else new.
    if (disabling)
        gatherer().remember(widget, true);
    gatherer().note(widget,
                    type == QAccessible::NameChanged              ? Kit::Told::name
                        : type == QAccessible::DescriptionChanged ? Kit::Told::description
                                                                  : Kit::Told::reach);
}

} // namespace

namespace Kit {

void noteChange(QWidget* object, ToldParts parts)
{
    // Texts change with every sample of a live screen; that is only worth gathering while
    // something listens, and a widget never shown has told nothing yet.
    if (!QAccessible::isActive() || !object->testAttribute(Qt::WA_WState_Created))
        return;
    gatherer().note(object, parts);
}

void gatherWidgetChanges()
{
    QAccessible::installUpdateHandler(filter);
}

void rememberTold(QWidget* object)
{
    if (QAccessible::isActive() && object->testAttribute(Qt::WA_WState_Created))
        gatherer().remember(object);
}

void afterChangesTold(QObject* context, std::function<void()> then)
{
    gatherer().tell();
    gatherer().after(context, std::move(then));
}

bool changesPending()
{
    return gatherer().pending();
}

void setReaderForTesting(std::function<void(QAccessibleEvent*)> reader)
{
    readerForTesting() = std::move(reader);
}

} // namespace Kit
