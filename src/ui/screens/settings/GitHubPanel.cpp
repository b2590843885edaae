/*
 * Shows which GitHub account is in use and lets a token be connected or forgotten. Clicks go to
 * AccountStore, and its changed signal brings the result back through refresh(), which sets the
 * badge, form, buttons and error together. Typing in the token field also runs refresh(), since
 * the Connect button depends on the text. The panel keeps no account state of its own: accessory()
 * and formShown() read it back from the widgets.
 */
#include "ui/screens/settings/GitHubPanel.h"

#include "engine/services/ServiceAddresses.h"
#include "platform/PlatformTerms.h"
#include "stores/AccountStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Rule.h"
#include "ui/components/SettingRow.h"
#include "ui/screens/settings/SettingsDisplay.h"
#include "ui/screens/settings/SettingsRows.h"
#include "ui/screens/settings/SettingsView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The secure field: the raised surface with its hairline, 32 points high.
QString fieldStyle()
{
    // The hairline colour is written with its alpha, because the plain name() gives only red,
    // green and blue and a translucent line would turn solid.
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 0 10px; }")
        .arg(Theme::raised.name(), Theme::textPrimary.name(), Theme::line.name(QColor::HexArgb));
}

} // namespace

GitHubPanel::GitHubPanel(AccountStore& account, QWidget* parent)
    : QWidget(parent)
    , store_(account)
    , accessory_(new QStackedWidget)
    , account_(new Badge({}, Theme::green, QStringLiteral("checkmark")))
    , disconnect_(new KitButton(QStringLiteral("Disconnect"), {}, KitButton::Kind::danger))
    , form_(new QWidget)
    , token_(new QLineEdit)
    , connect_(new KitButton(QStringLiteral("Connect"), {}, KitButton::Kind::primary))
    , error_(new KitText({}, Font::system(12.5), Theme::red))
{
    // The pages must be added in the order of the Accessory enum: checking 0, connected 1,
    // notConnected 2. refresh() and accessory() cast between the enum and the page index, so a
    // page added out of order would show the wrong state.
    accessory_->addWidget(new Spinner);
    accessory_->addWidget(account_);
    accessory_->addWidget(new Badge(QStringLiteral("Not connected"), Theme::amber));
    // A stacked widget asks for the room of its largest page; Maximum keeps the layout from
    // stretching it beyond that.
    accessory_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(disconnect_, &KitButton::clicked, this, [this] { store_.disconnectGitHub(); });
    auto* push = new SettingRow(
        QStringLiteral("shippingbox"), Theme::accent, QStringLiteral("Push projects to private repos"),
        QStringLiteral("Projects \u2192 Push to GitHub backs a project up to this account before you delete it."),
        disconnect_);

    token_->setEchoMode(QLineEdit::Password);
    token_->setPlaceholderText(QStringLiteral("Personal access token (repo scope)"));
    token_->setAccessibleName(token_->placeholderText());
    token_->setFont(Font::system(13));
    token_->setFixedHeight(32);
    // The style sheet draws the border, so the field's own frame is off.
    token_->setFrame(false);
    token_->setStyleSheet(fieldStyle());
    connect(token_, &QLineEdit::textChanged, this, &GitHubPanel::refresh);
    connect(token_, &QLineEdit::returnPressed, this, &GitHubPanel::connectWithField);
    connect(connect_, &KitButton::clicked, this, &GitHubPanel::connectWithField);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    fieldRow->addWidget(token_, 1);
    fieldRow->addWidget(connect_);

    const QString web = ServiceAddresses::githubWeb();
    auto* link = new LinkButton(SettingsDisplay::tokenLinkTitle(web), QStringLiteral("arrow.up.forward"), true);
    // The address is captured by value, because the click comes long after the constructor's local
    // is gone.
    connect(link, &LinkButton::clicked, this, [web] { SettingsView::open(SettingsDisplay::newTokenPage(web)); });
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(14);
    linkRow->addWidget(link);
    linkRow->addWidget(
        new KitText(QStringLiteral("Kept in your ") + Platform::PlatformTerms::secretStore() + QLatin1Char('.'),
                    Font::system(12.5), Theme::textTertiary));
    linkRow->addStretch(1);

    error_->setWrapping();
    auto* form = new QVBoxLayout;
    form->setContentsMargins(18, 14, 18, 14);
    form->setSpacing(10);
    form->addLayout(fieldRow);
    form->addLayout(linkRow);
    form->addWidget(error_);
    auto* formColumn = new QVBoxLayout(form_);
    // The outer column has no margins so that the rule runs the full width, while the inner form
    // keeps its 18 point inset.
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    formColumn->addWidget(new Rule);
    formColumn->addLayout(form);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(push);
    column->addWidget(form_);
    SettingsRows::fill(this,
                       new LabeledPanel(QStringLiteral("GitHub"), QStringLiteral("arrow.up.forward.square"), false,
                                        content, accessory_));

    connect(&account, &AccountStore::changed, this, &GitHubPanel::refresh);
    refresh();
}

// Return in the field arrives here even while the Connect button is disabled, so the text is
// checked again before it reaches the store.
void GitHubPanel::connectWithField()
{
    if (SettingsDisplay::canConnect(token_->text()))
        store_.connectGitHub(token_->text());
}

GitHubPanel::Accessory GitHubPanel::accessory() const
{
    return static_cast<Accessory>(accessory_->currentIndex());
}

QString GitHubPanel::badgeText() const
{
    return account_->shownText();
}

// Asks for the form's own hidden flag, not isVisible(), which would be false whenever the panel or
// its window is not on screen.
bool GitHubPanel::formShown() const
{
    return !form_->isHidden();
}

// Who is signed in and how are two separate questions. With a login reached without a token, the
// badge names the account, Disconnect stays hidden and the form stays open so that a token can
// still be given.
void GitHubPanel::refresh()
{
    const std::optional<QString>& login = store_.githubLogin();
    // A running check comes first: the spinner shows even if a login is already known.
    if (store_.githubChecking()) {
        accessory_->setCurrentIndex(int(Accessory::checking));
    } else if (login) {
        account_->setText(SettingsDisplay::accountBadge(*login, store_.githubUsesToken()));
        accessory_->setCurrentIndex(int(Accessory::connected));
    } else {
        accessory_->setCurrentIndex(int(Accessory::notConnected));
    }
    // Exactly one of Disconnect and the form is shown, depending on the token and not on the
    // login, since a stored token is what Disconnect forgets.
    disconnect_->setVisible(store_.githubUsesToken());
    form_->setVisible(!store_.githubUsesToken());
    connect_->setEnabled(SettingsDisplay::canConnect(token_->text()));
    // Without an error the text is emptied and the label hidden, so it takes no room in the form.
    error_->setText(store_.githubError().value_or(QString()));
    error_->setVisible(store_.githubError().has_value());
}
