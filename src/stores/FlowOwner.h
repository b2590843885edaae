#pragma once

#include <QObject>
#include <QPointer>

// How a flow (a coroutine on the main thread that awaits background work) holds the object that
// started it. The object may be deleted while the flow waits (its parent goes, the program
// quits), and the flow resumes all the same once the work is done. Take one at the start of the
// flow; after every co_await, end the flow when `gone()` before touching the owner.
class FlowOwner {
public:
    explicit FlowOwner(QObject* owner)
        : owner_(owner)
    {
    }

    [[nodiscard]] bool gone() const { return owner_.isNull(); }

private:
    QPointer<QObject> owner_;
};
