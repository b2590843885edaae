#pragma once

#include <QWidget>

class AppState;
class KitToggle;

// Open at login, free space beside the tray icon, and the weekly scan. The two switches whose
// work may not succeed show the state found afterwards, never the click.
class GeneralPanel : public QWidget {
    Q_OBJECT
public:
    explicit GeneralPanel(AppState& state, QWidget* parent = nullptr);

    KitToggle* loginToggle() const { return login_; }
    KitToggle* freeSpaceToggle() const { return freeSpace_; }
    KitToggle* weeklyToggle() const { return weekly_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    AppState& state_;
    KitToggle* login_;
    KitToggle* freeSpace_;
    KitToggle* weekly_;
};
