/*
 * Builds the About section: the version with its update check, the open source row and the links.
 * An empty service address means there is nothing to open, and the control that would open it is
 * left out or hidden. The update check is driven by one value, check_: a click sets it to
 * checking, a coroutine replaces it with the result, and after each step refresh redraws the
 * detail text and the button from it.
 */
#include "ui/screens/settings/AboutPanel.h"

#include "engine/services/Project.h"
#include "engine/services/ServiceAddresses.h"
#include "stores/FlowOwner.h"
#include "ui/Theme.h"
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
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A link to one of the project's pages; none when this build names no address for it.
LinkButton* pageLink(const QString& title, QString (*page)())
{
    if (page().isEmpty())
        return nullptr;
    auto* link = new LinkButton(title, QStringLiteral("arrow.up.forward"), true);
    // The function is captured, not its result, so the address is asked for again at each click.
    QObject::connect(link, &LinkButton::clicked, link, [page] { SettingsView::open(page()); });
    return link;
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent)
    : QWidget(parent)
    , control_(new QStackedWidget)
    , checkButton_(new KitButton(QStringLiteral("Check for updates"), {}, KitButton::Kind::secondary))
    , download_(new KitButton(QStringLiteral("Download"), {}, KitButton::Kind::primary))
{
    connect(checkButton_, &KitButton::clicked, this, &AboutPanel::startCheck);
    // No upgrade command to copy here: a newer release is downloaded from its page.
    connect(download_, &KitButton::clicked, this, [] { SettingsView::open(ServiceAddresses::latestReleasePage()); });
    control_->addWidget(checkButton_);
    control_->addWidget(download_);
    // The stack's size hint covers its largest page and Maximum keeps it from growing past that,
    // so changing from one button to the other does not alter the width it asks for.
    control_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Without a repository to ask, no check is offered.
    checks_ = !ServiceAddresses::repositoryPage().isEmpty();
    control_->setVisible(checks_);
    // The detail is left empty here. The refresh that ends the constructor fills it, and so needs
    // version_ to exist by then.
    version_ = new SettingRow(QStringLiteral("arrow.down.circle"), Theme::accent,
                              SettingsDisplay::versionTitle(Project::version(), Project::build()), {}, control_);

    // Stays null without a repository address, and the row is then made with no button.
    KitButton* github = nullptr;
    if (!ServiceAddresses::repositoryPage().isEmpty()) {
        github = new KitButton(QStringLiteral("GitHub"), QStringLiteral("star"), KitButton::Kind::secondary);
        connect(github, &KitButton::clicked, this, [] { SettingsView::open(ServiceAddresses::repositoryPage()); });
    }
    auto* openSource = new SettingRow(
        QStringLiteral("chevron.left.forwardslash.chevron.right"), Theme::accent, QStringLiteral("Open source"),
        QStringLiteral("Every line of what Brimwick reads and removes is public. Stars and fixes are welcome."),
        github);

    auto* links = new QWidget;
    auto* linkRow = new QHBoxLayout(links);
    linkRow->setContentsMargins(18, 12, 18, 12);
    linkRow->setSpacing(18);
    for (LinkButton* link : {pageLink(QStringLiteral("Website"), &ServiceAddresses::websitePage),
                             pageLink(QStringLiteral("Licence"), &ServiceAddresses::licencePage),
                             pageLink(QStringLiteral("Request a cleaner"), &ServiceAddresses::newIssuePage)}) {
        // pageLink returns null for a page without an address. With the licence address alone set,
        // the row holds that one link, the stretch and the closing text.
        if (link)
            linkRow->addWidget(link);
    }
    linkRow->addStretch(1);
    linkRow->addWidget(new KitText(QStringLiteral("Free and open source."), Font::system(12.5), Theme::textTertiary));

    SettingsRows::fill(this,
                       new LabeledPanel(QStringLiteral("About"), QStringLiteral("info.circle"), false,
                                        SettingsRows::column({version_, openSource, links})));
    refresh();
}

QString AboutPanel::updateDetail() const
{
    // Where no check is offered, check_ is not consulted and a fixed text stands in its place.
    return checks_ ? SettingsDisplay::updateDetail(check_) : SettingsDisplay::updateCheckNotSet;
}

void AboutPanel::startCheck()
{
    // Refuses a second start by itself, whatever the button's state, so two checks cannot run at
    // once and overwrite each other's result.
    if (!checks_ || check_.state == UpdateCheck::Case::checking)
        return;
    // Set before the run starts, so the guard above and the disabled button hold from the first
    // moment. The task runCheck returns is not kept: a QCoro coroutine starts at once and runs on
    // without it.
    check_ = UpdateCheck::checking();
    refresh();
    runCheck();
}

QCoro::Task<> AboutPanel::runCheck()
{
    const FlowOwner owner(this);
    QCoro::Task<UpdateCheck> checking = UpdateCheck::run();
    const UpdateCheck result = co_await checking;
    // The panel can be destroyed while the check is out. The result is then dropped, since check_
    // and the widgets went with it.
    if (owner.gone())
        co_return;
    check_ = result;
    refresh();
}

void AboutPanel::refresh()
{
    version_->setDetail(updateDetail());
    checkButton_->setEnabled(check_.state != UpdateCheck::Case::checking);
    // The download button takes the check button's place once a newer release is found. Any other
    // state, a check in progress included, shows the check button.
    control_->setCurrentWidget(check_.state == UpdateCheck::Case::available ? static_cast<QWidget*>(download_)
                                                                            : checkButton_);
}
