#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <functional>

class AppState;
class KitText;
class KitToggle;
class Meter;
class PanelButton;

// The small panel that the tray icon opens: free and used space with a usage bar, buttons to
// open the main window, to start a scan and to quit, and the weekly-scan switch. It is built
// afresh each time it opens and follows the state while open.
class MenuBarPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 270;

    // `openWindow` brings the main window to the front, showing it again when it was hidden.
    MenuBarPanel(AppState& state, std::function<void()> openWindow, QWidget* parent = nullptr);

    // Red once more than nine tenths are used; accent up to and including 0.9.
    static QColor usageColor(double usedFraction);

    // Shows the panel beside `anchor` (where the tray icon sits; the pointer when unknown),
    // inside the screen's free area.
    void popUp(const QRect& anchor);

    Meter* usageBar() const { return usageBar_; }
    QColor usageBarColor() const { return usageBarColor_; }
    PanelButton* openButton() const { return openButton_; }
    PanelButton* scanButton() const { return scanButton_; }
    PanelButton* quitButton() const { return quitButton_; }
    KitToggle* weeklySwitch() const { return weeklySwitch_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppState& state_;
    std::function<void()> openWindow_;
    KitText* freeText_;
    Meter* usageBar_;
    QColor usageBarColor_;
    KitText* usageText_;
    PanelButton* openButton_;
    PanelButton* scanButton_;
    KitToggle* weeklySwitch_;
    PanelButton* quitButton_;
};
