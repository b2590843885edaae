#pragma once

#include "models/CheckMark.h"

#include <QWidget>

// An 18-point tick box that only shows a state; the row or header around it takes the click
// and decides the new mark.
class CheckBox : public QWidget {
    Q_OBJECT
public:
    using Mark = CheckMark;

    explicit CheckBox(Mark mark = Mark::off, QWidget* parent = nullptr);

    Mark mark() const { return mark_; }
    void setMark(Mark mark);
    // Whether the row around it can tick it now: one that cannot is told as out of reach.
    bool tickable() const { return tickable_; }
    void setTickable(bool tickable);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mark mark_;
    bool tickable_ = true;
};
