#include "ui/components/DialogAnswer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>

namespace DialogAnswer {

namespace {

// Waits for the dialog to finish or to be destroyed, whichever comes first, and hands the
// result back through the event loop. A dialog destroyed with its parent is destroyed while that
// parent is half torn down: a flow resumed right there would still find its owner alive.
class Closing {
public:
    explicit Closing(QDialog* dialog)
        : dialog_(dialog)
    {
    }

    bool await_ready() const noexcept { return dialog_.isNull(); }

    void await_suspend(std::coroutine_handle<> flow)
    {
        flow_ = flow;
        finished_ = QObject::connect(dialog_, &QDialog::finished, [this](int result) { handBack(result); });
        destroyed_ = QObject::connect(dialog_, &QObject::destroyed, [this] { handBack(QDialog::Rejected); });
    }

    int await_resume() const noexcept { return result_; }

private:
    void handBack(int result)
    {
        QObject::disconnect(finished_);
        QObject::disconnect(destroyed_);
        result_ = result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [flow = flow_] { flow.resume(); }, Qt::QueuedConnection);
    }

    QPointer<QDialog> dialog_;
    std::coroutine_handle<> flow_;
    QMetaObject::Connection finished_;
    QMetaObject::Connection destroyed_;
    int result_ = QDialog::Rejected;
};

} // namespace

QCoro::Task<int> open(QDialog* dialog)
{
    dialog->open();
    Closing closing(dialog);
    const int result = co_await closing;
    co_return result;
}

void bringForward(QDialog& dialog)
{
    dialog.raise();
    dialog.activateWindow();
}

} // namespace DialogAnswer
