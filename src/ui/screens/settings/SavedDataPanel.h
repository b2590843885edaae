#pragma once

#include <QWidget>

class AppState;
class KitButton;
class SettingRow;

// What Brimwick keeps between launches: the all-time counter and the saved scan, each with the
// button that forgets it.
class SavedDataPanel : public QWidget {
    Q_OBJECT
public:
    explicit SavedDataPanel(AppState& state, QWidget* parent = nullptr);

    KitButton* resetButton() const { return reset_; }
    KitButton* forgetButton() const { return forget_; }

private:
    void refresh();

    AppState& state_;
    SettingRow* cleaned_;
    SettingRow* lastScan_;
    KitButton* reset_;
    KitButton* forget_;
};
