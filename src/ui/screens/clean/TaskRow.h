#pragma once

#include "models/CleanupTask.h"
#include "ui/components/HoverButton.h"
#include "ui/screens/clean/CleanDisplay.h"

class AppState;
class CheckBox;
class KitText;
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

    const CleanupTask& task() const { return m_task; }
    // What the status shows now: the size, "Waiting", a spinner, the freed bytes or the
    // failure message.
    const CleanDisplay::Status& status() const { return m_look; }
    qreal rowOpacity() const { return m_rowOpacity; }
    qreal checkBoxOpacity() const { return m_checkOpacity; }

    // Shows the state's current tick, size and run status.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setRowOpacity(qreal opacity);

    AppState& m_state;
    CleanupTask m_task;
    CheckBox* m_check;
    QGraphicsOpacityEffect* m_checkFade;
    QGraphicsOpacityEffect* m_rowFade;
    QPropertyAnimation* m_rowFading;
    SymbolView* m_freedMark;
    KitText* m_status;
    Spinner* m_spinner;
    CleanDisplay::Status m_look;
    qreal m_rowOpacity = 1.0;
    qreal m_checkOpacity = 1.0;
};
