#pragma once

#include "models/CleanupTask.h"
#include "ui/components/HoverButton.h"
#include "ui/screens/clean/CleanDisplay.h"

class AppState;
class CheckBox;
class ElidedText;
class KitText;
class QBoxLayout;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class Spinner;
class SymbolView;

// One catalog task on the Clean screen: tick box, icon, name over detail, and its size or the
// state of its clean. A click anywhere on it ticks or unticks the task.
class TaskRow : public HoverButton {
    Q_OBJECT
public:
    TaskRow(AppState& state, const CleanupTask& task, QWidget* parent = nullptr);

    const CleanupTask& task() const { return task_; }
    // What the status shows now: the size, "Waiting", a spinner, the freed bytes or the
    // failure message.
    const CleanDisplay::Status& status() const { return look_; }
    qreal rowOpacity() const { return rowOpacity_; }
    qreal checkBoxOpacity() const { return checkOpacity_; }

    // Shows the state's current tick, size and run status.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setRowOpacity(qreal opacity);

    AppState& state_;
    CleanupTask task_;
    CheckBox* check_;
    QGraphicsOpacityEffect* checkFade_;
    QGraphicsOpacityEffect* rowFade_;
    QPropertyAnimation* rowFading_;
    SymbolView* freedMark_;
    KitText* status_;
    // A failure's message takes the room the name and detail leave, cut to one line.
    ElidedText* failure_;
    QBoxLayout* row_;
    QBoxLayout* texts_;
    QBoxLayout* statusBox_;
    Spinner* spinner_;
    CleanDisplay::Status look_;
    qreal rowOpacity_ = 1.0;
    qreal checkOpacity_ = 1.0;
};
