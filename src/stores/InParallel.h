#pragma once

#include "engine/common/Background.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <functional>
#include <memory>
#include <type_traits>

// Works the items at most `limit` at a time on `pool` and hands each result to `each` on the
// main thread, in the order the work finishes. The next item starts only once a result has been
// handed over, so `limit` bounds the work in flight and `each` calls never overlap. A limit of 0
// works nothing. Called on the main thread; the future finishes once every result has been
// handed over (a flow awaits it). `each` runs only while `context` (the store whose flow this is)
// exists: once it is gone, no result is handed over, no item starts, and the future finishes
// when the work in flight has ended, so the awaiting flow resumes and can see its owner gone.
template <typename Item, typename Work, typename Each>
QFuture<void> inParallel(QObject* context, QList<Item> items, int limit, Work work, Each each,
                         QThreadPool& pool = Background::pool())
{
    using Result = std::invoke_result_t<Work&, const Item&>;
    struct Run {
        Run(QObject* context, QList<Item> items, Work work, Each each, QThreadPool* pool)
            : context(context)
            , items(std::move(items))
            , work(std::move(work))
            , each(std::move(each))
            , pool(pool)
        {
        }
        QPointer<QObject> context;
        QList<Item> items;
        Work work;
        Each each;
        QThreadPool* pool;
        qsizetype next = 0;
        qsizetype inWork = 0;
        QPromise<void> done;
        std::function<void(std::shared_ptr<Run>)> startNext;
    };
    auto run = std::make_shared<Run>(context, std::move(items), std::move(work), std::move(each), &pool);
    run->done.start();
    QFuture<void> finished = run->done.future();
    if (run->items.isEmpty() || limit <= 0) {
        run->done.finish();
        return finished;
    }
    // Each watcher keeps the run alive until its result has been handed over.
    run->startNext = [](std::shared_ptr<Run> state) {
        auto* watcher = new QFutureWatcher<Result>;
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [state, watcher] {
            const Result result = watcher->result();
            watcher->deleteLater();
            --state->inWork;
            if (!state->context) {
                if (state->inWork == 0)
                    state->done.finish();
                return;
            }
            state->each(result);
            if (state->next < state->items.size())
                state->startNext(state);
            else if (state->inWork == 0)
                state->done.finish();
        });
        const Item item = state->items.at(state->next++);
        ++state->inWork;
        Run* raw = state.get();
        watcher->setFuture(QtConcurrent::run(state->pool, [raw, item] { return raw->work(item); }));
    };
    for (int started = 0; started < limit && run->next < run->items.size(); ++started)
        run->startNext(run);
    return finished;
}
