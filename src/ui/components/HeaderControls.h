#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class KitButton;

// The trailing controls of a screen's page header, side by side at the header row's spacing.
QWidget* headerControls(const QList<QWidget*>& controls);

// The button that starts a screen's run (a measurement, a search): primary under its first
// title until a run has been done, secondary under its other title after. A button's kind is
// fixed, so each form is its own button and only one shows.
class RunButton : public QWidget {
    Q_OBJECT
public:
    RunButton(const QString& firstTitle, const QString& againTitle, const QString& icon, QWidget* parent = nullptr);

    // `done`: a run has been done before; `running`: one is under way, so none can start.
    void setState(bool done, bool running);

signals:
    void clicked();

private:
    KitButton* first_;
    KitButton* again_;
};
