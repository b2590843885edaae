#pragma once

#include <QString>
#include <QWidget>

class AboutPanel;
class AppState;
class DestinationsPanel;
class GeneralPanel;
class GitHubPanel;
class PrivacyPanel;
class SavedDataPanel;
class ScanningPanel;

// The screen of the Settings tab: every setting on one scrolling page of seven panels in two
// columns. Each time it is shown it asks for the GitHub connection again.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(AppState& state, QWidget* parent = nullptr);

    // Opens a web page or a settings address with the desktop's default handler; text that is
    // no valid address opens nothing.
    static void open(const QString& address);

    GeneralPanel* general() const { return general_; }
    ScanningPanel* scanning() const { return scanning_; }
    PrivacyPanel* privacy() const { return privacy_; }
    GitHubPanel* github() const { return github_; }
    DestinationsPanel* destinations() const { return destinations_; }
    SavedDataPanel* savedData() const { return savedData_; }
    AboutPanel* about() const { return about_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    GeneralPanel* general_;
    ScanningPanel* scanning_;
    PrivacyPanel* privacy_;
    GitHubPanel* github_;
    DestinationsPanel* destinations_;
    SavedDataPanel* savedData_;
    AboutPanel* about_;
};
