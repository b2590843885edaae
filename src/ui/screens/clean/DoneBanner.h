#pragma once

#include <QWidget>

class AppState;
class KitText;

// The banner above the task list after a clean: what it freed and the free space now, with a
// button that dismisses it.
class DoneBanner : public QWidget {
    Q_OBJECT
public:
    explicit DoneBanner(AppState& state, QWidget* parent = nullptr);

    QString freedText() const;
    // Shows the state's current totals.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& state_;
    KitText* freed_;
    KitText* freeNow_;
};
