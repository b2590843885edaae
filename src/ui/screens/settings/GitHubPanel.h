#pragma once

#include <QWidget>

class AccountStore;
class Badge;
class KitButton;
class KitText;
class QLineEdit;
class QStackedWidget;

// The GitHub account backups are pushed with: who it is and how it is reached, a field to paste
// a token into, and the button that forgets a stored token. The token goes only to the account's
// connect action, which keeps it in the keyring once GitHub accepts it.
class GitHubPanel : public QWidget {
    Q_OBJECT
public:
    explicit GitHubPanel(AccountStore& account, QWidget* parent = nullptr);

    // The accessory beside the label.
    enum class Accessory { checking, connected, notConnected };
    Accessory accessory() const;
    QString badgeText() const;
    QLineEdit* tokenField() const { return token_; }
    KitButton* connectButton() const { return connect_; }
    KitButton* disconnectButton() const { return disconnect_; }
    bool formShown() const;

private:
    void refresh();
    void connectWithField();

    AccountStore& store_;
    QStackedWidget* accessory_;
    Badge* account_;
    KitButton* disconnect_;
    QWidget* form_;
    QLineEdit* token_;
    KitButton* connect_;
    KitText* error_;
};
