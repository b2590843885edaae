#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QWidget>

// How a flow opens a dialog and awaits its answer without holding up the press that opened it:
// an assistive tool's press through the accessibility action returns only when its handler does,
// and gives up after 25 seconds.
namespace DialogAnswer {

// Opens `dialog` window-modal (QDialog::open) and returns at once; the task ends with the
// dialog's result code, or QDialog::Rejected when the dialog is destroyed before it is answered
// (its parent went). The flow resumes from the event loop, never inside the dialog's closing or
// destruction, so its owner has either gone completely or is whole again. The dialog is not
// deleted: the flow reads what it needs from it first.
QCoro::Task<int> open(QDialog* dialog);

// The dialog of this kind shown over `parent` and not yet answered, if any.
template <typename Dialog> Dialog* openOver(const QWidget& parent)
{
    for (Dialog* dialog : parent.findChildren<Dialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Brings a dialog already open back in front of the person, for a second press of the button
// that opened it.
void bringForward(QDialog& dialog);

} // namespace DialogAnswer
