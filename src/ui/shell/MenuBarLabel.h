#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class AppState;
class QSystemTrayIcon;

// The program's item in the system tray: the logo, and — unless the user turned it off with the
// setting "menuBarShowsFreeSpace" — the free space in whole gigabytes. A tray icon has no room
// for text, so that text is put in its tooltip. Clicking the icon asks for the panel.
class MenuBarLabel : public QObject {
    Q_OBJECT
public:
    explicit MenuBarLabel(AppState& state, QObject* parent = nullptr);

    // The text beside the symbol: the free space in whole gigabytes, or nothing when off.
    static QString text(qint64 freeSpace, bool showsFreeSpace);
    // The setting, true when it has never been set.
    static bool showsFreeSpace();

    QString toolTip() const;
    QSystemTrayIcon& tray() const { return *tray_; }

public slots:
    // Reads the free space and the setting again; Settings calls it after switching the setting.
    void refresh();

signals:
    // `anchor` is where the icon sits on the screen; empty when the tray does not say.
    void activated(const QRect& anchor);

private:
    AppState& state_;
    QSystemTrayIcon* tray_;
};
