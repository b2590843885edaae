#include "ui/components/kit/FocusKeeper.h"

#include "ui/components/kit/KitKeyboard.h"
#include "ui/components/kit/KitRows.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// A try to place the focus waits at most this many turns of the event loop for rows being made.
constexpr int kTurns = 3;

QString nameOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

bool takesFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// A widget that holds the focus only because Qt handed it over: Tab never lands on it, and it is
// no place the focus rests on.
bool standIn(const QWidget* widget)
{
    return !(widget->focusPolicy() & Qt::TabFocus) && !Kit::restingPlaceKind(widget);
}

// A control the focus may be given on the user's behalf: one a reader can name.
bool reachable(QWidget* widget)
{
    return takesFocus(widget) && !nameOf(widget).isEmpty();
}

// A widget laid out in a shown widget and not hidden on purpose: the layout shows it shortly.
bool coming(const QWidget* widget)
{
    return !widget->isVisible() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isEnabled()
        && widget->parentWidget() && widget->parentWidget()->isVisible();
}

// The rows of `list` in the order they are read, those about to be shown included.
QList<QWidget*> rowsOf(QWidget* list)
{
    QList<QWidget*> rows;
    for (QWidget* widget : Kit::tabOrder(list)) {
        if (widget->parentWidget() == list && Kit::isRow(widget) && widget->isEnabled()
            && (widget->isVisible() || coming(widget)))
            rows.append(widget);
    }
    return rows;
}

// The screen shown in `window`: `preferred` while it is still shown.
QWidget* shownScreen(QWidget* preferred, QWidget* window)
{
    if (preferred && preferred->isVisible())
        return preferred;
    if (!window)
        return nullptr;
    bool marked = false;
    for (QWidget* candidate : window->findChildren<QWidget*>()) {
        if (!Kit::isScreen(candidate))
            continue;
        marked = true;
        if (candidate->isVisible())
            return candidate;
    }
    // A window that is one screen alone, as a screen shown on its own, has none marked in it.
    return marked ? nullptr : window;
}

// The first control of `screen`.
QWidget* screenStart(QWidget* screen)
{
    if (!screen)
        return nullptr;
    for (QWidget* control : Kit::tabOrder(screen)) {
        if (reachable(control))
            return control;
    }
    return nullptr;
}

// The first resting place of `kind` that `screen` shows with words in it.
QWidget* shownPlace(QWidget* screen, Kit::RestingPlace kind)
{
    if (!screen)
        return nullptr;
    for (QWidget* place : Kit::readingOrder(screen)) {
        if (Kit::restingPlaceKind(place) == kind && place->isVisible() && !nameOf(place).isEmpty())
            return place;
    }
    return nullptr;
}

// Where the focus rests in `screen` while it has no control: its status line while work runs,
// else the result it shows, else its title.
QWidget* restingPlace(QWidget* screen)
{
    for (Kit::RestingPlace kind : {Kit::RestingPlace::status, Kit::RestingPlace::result, Kit::RestingPlace::title}) {
        if (QWidget* place = shownPlace(screen, kind))
            return place;
    }
    return nullptr;
}

// The first control after `list` in the reading order of `screen`, where a list emptied by a move
// stood: what was read next is what comes next.
QWidget* controlAfter(QWidget* list, QWidget* screen)
{
    const QList<QWidget*> order = Kit::readingOrder(screen);
    for (qsizetype at = order.indexOf(list) + 1; at > 0 && at < order.size(); ++at) {
        QWidget* control = order.at(at);
        if (!list->isAncestorOf(control) && reachable(control))
            return control;
    }
    return nullptr;
}

// Where the focus was: enough to find its place again once what held it has gone.
struct Place {
    QPointer<QWidget> window;
    QPointer<QWidget> screen;
    QPointer<QWidget> list;
    QString rowKey;
    qsizetype rowIndex = -1;
    // The control inside the row that had it, by name; empty when the row itself had it.
    QString control;
};

Place placeOf(QWidget* focus)
{
    Place place;
    place.window = focus->window();
    place.screen = Kit::screenOf(focus);
    if (QWidget* row = Kit::rowOf(focus)) {
        place.list = row->parentWidget();
        place.rowKey = Kit::rowKey(row);
        place.rowIndex = rowsOf(place.list).indexOf(row);
        if (focus != row)
            place.control = nameOf(focus);
    }
    return place;
}

class FocusKeeper : public QObject {
public:
    explicit FocusKeeper(QObject* parent)
        : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::follow);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the program passes here: only a widget hidden with the focus inside is
        // looked at, before Qt passes the focus along the chain, and a control coming back while
        // the focus rests on a title.
        if ((event->type() == QEvent::Show || event->type() == QEvent::EnabledChange) && !wakePending_
            && QApplication::focusWidget()
            && Kit::restingPlaceKind(QApplication::focusWidget()) == Kit::RestingPlace::title) {
            wakePending_ = true;
            QMetaObject::invokeMethod(this, &FocusKeeper::wake, Qt::QueuedConnection);
        }
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* hidden = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (focus && !hidden->isWindow() && (hidden == focus || hidden->isAncestorOf(focus)))
            letGo(focus);
        return false;
    }

public:
    // Takes the focus from `focus`, which is going out of reach, and gives it its place once the
    // event loop has turned.
    void letGo(QWidget* focus)
    {
        // Rows going with it may be hidden already: its place in the list is the one it had when
        // the focus came to it.
        const qsizetype index = place_.rowIndex;
        const bool same = focus == placeHolder_;
        place_ = placeOf(focus);
        if (same)
            place_.rowIndex = index;
        clearing_ = true;
        focus->clearFocus();
        clearing_ = false;
        schedule(nullptr);
    }

    // Gives the focus to the result `screen` shows, unless the user has put the focus somewhere
    // since the control they used went; the place that took it, or none.
    QWidget* restOnResult(QWidget* screen)
    {
        QWidget* place = shownPlace(screen, Kit::RestingPlace::result);
        if (!place)
            return nullptr;
        QWidget* focus = place->window()->focusWidget();
        const bool free
            = !focus || focus == placed_ || Kit::restingPlaceKind(focus) || !focus->isEnabled() || !focus->isVisible();
        if (!free)
            return nullptr;
        give(place);
        return place;
    }

private:
    void follow(QWidget* old, QWidget* now)
    {
        if (now != placed_)
            placed_ = nullptr;
        if (clearing_)
            return;
        if (!now) {
            // The control went, or the window gave up the focus; once the event loop turns, a
            // window still active with nothing focused gets it back in place.
            schedule(nullptr);
            return;
        }
        const bool holderGone = !placeHolder_ || !placeHolder_->isVisible() || !placeHolder_->isEnabled();
        const bool passedOn
            = old && (!old->isVisible() || !old->isEnabled()) && (old->window() == now->window() || holderGone);
        // A window coming back from an alert whose control went meanwhile: Qt gives the focus to
        // the first control of its chain, the window's buttons or the top bar.
        const bool cameBack = !old && !giving_ && holderGone && now != placeHolder_;
        if (now->window() == place_.window && (passedOn || cameBack)) {
            // Qt passed the focus on from a control that went out of reach: put it back in place
            // unless something else claims it first.
            schedule(now);
            return;
        }
        if (now->window()->windowType() == Qt::Window && !now->isWindow()) {
            if (standIn(now)) {
                // Qt gave it to what neither Tab nor a reader can land on, as a stack does to its
                // new page when the old one held the focus: it goes in its place instead.
                schedule(now);
                return;
            }
            place_ = placeOf(now);
            placeHolder_ = now;
        }
    }

    void schedule(QWidget* expected)
    {
        expected_ = expected;
        turns_ = kTurns;
        if (!scheduled_) {
            scheduled_ = true;
            QMetaObject::invokeMethod(this, &FocusKeeper::restore, Qt::QueuedConnection);
        }
    }

    void restore()
    {
        scheduled_ = false;
        QWidget* window = place_.window;
        if (!window || !window->isActiveWindow() || QApplication::focusWidget() != expected_)
            return;
        QWidget* target = rowTarget();
        if (target && !target->isVisible()) {
            if (--turns_ > 0) {
                scheduled_ = true;
                QMetaObject::invokeMethod(this, &FocusKeeper::restore, Qt::QueuedConnection);
                return;
            }
            target = nullptr;
        }
        QWidget* screen = shownScreen(place_.screen, window);
        if (!target && place_.list && screen == place_.screen)
            target = controlAfter(place_.list, screen);
        if (!target)
            target = screenStart(screen);
        if (!target)
            target = restingPlace(screen);
        if (target)
            give(target);
    }

    // The focus given on the user's behalf, remembered until they move it themselves.
    void give(QWidget* target)
    {
        giving_ = true;
        target->setFocus(Qt::OtherFocusReason);
        giving_ = false;
        placed_ = target;
    }

    // The focus rests on a screen's title while its work runs: once a control of the screen can
    // take it again, it goes there.
    void wake()
    {
        wakePending_ = false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || Kit::restingPlaceKind(focus) != Kit::RestingPlace::title || !focus->window()->isActiveWindow())
            return;
        if (QWidget* start = screenStart(Kit::screenOf(focus)))
            give(start);
    }

    // The same row made again, else the row now nearest its place; within it the same control.
    QWidget* rowTarget() const
    {
        if (!place_.list || !place_.list->isVisible())
            return nullptr;
        const QList<QWidget*> rows = rowsOf(place_.list);
        if (rows.isEmpty())
            return nullptr;
        QWidget* row = nullptr;
        for (QWidget* candidate : rows) {
            if (Kit::rowKey(candidate) == place_.rowKey) {
                row = candidate;
                break;
            }
        }
        if (!row)
            return rows.value(std::clamp<qsizetype>(place_.rowIndex, 0, rows.size() - 1));
        if (!place_.control.isEmpty()) {
            for (QWidget* control : Kit::tabOrder(row)) {
                if (takesFocus(control) && nameOf(control) == place_.control)
                    return control;
            }
        }
        return row;
    }

    Place place_;
    QPointer<QWidget> placeHolder_;
    QPointer<QWidget> placed_;
    QPointer<QWidget> expected_;
    bool clearing_ = false;
    bool giving_ = false;
    bool scheduled_ = false;
    bool wakePending_ = false;
    int turns_ = 0;
};

QPointer<FocusKeeper> keeper;

} // namespace

namespace Kit {

void installFocusKeeper()
{
    keeper = new FocusKeeper(qApp);
    qApp->installEventFilter(keeper);
}

QWidget* restFocusOnResult(QWidget* screen)
{
    return keeper && screen ? keeper->restOnResult(screen) : nullptr;
}

bool keepFocusOfSwitchedOff(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    if (!keeper || !focus || focus->isEnabled() || focus == window)
        return false;
    keeper->letGo(focus);
    return true;
}

} // namespace Kit
