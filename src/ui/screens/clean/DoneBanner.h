#pragma once

#include <QWidget>

class AppState;
class KitText;
class QVariantAnimation;

// The banner above the task list after a clean: what it freed and the free space now, with a
// button that dismisses it.
class DoneBanner : public QWidget {
    Q_OBJECT
public:
    explicit DoneBanner(AppState& state, QWidget* parent = nullptr);

    QString freedText() const;
    // Shows the state's current totals.
    void refresh();
    // Shows the banner at once; a dismissed one folds away (0.2 s, ease-out), so the rows below
    // glide up into its place rather than jump.
    void setShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& state_;
    KitText* freed_;
    KitText* freeNow_;
    QVariantAnimation* folding_;
};
