/*
 * Builds the settings screen and opens web or settings addresses. The constructor gives the panels
 * the parts of the state they work on, stacks them in two columns inside a scroll area, and puts
 * that area on a page with an optional report button. The button goes through `open`, which drops
 * unusable addresses before they reach the platform.
 */
#include "ui/screens/settings/SettingsView.h"

#include "app/AppState.h"
#include "engine/services/Project.h"
#include "engine/services/ServiceAddresses.h"
#include "platform/gui/OpenURL.h"
#include "ui/components/KitButton.h"
#include "ui/components/Page.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/ScrollIndicator.h"
#include "ui/screens/settings/AboutPanel.h"
#include "ui/screens/settings/DestinationsPanel.h"
#include "ui/screens/settings/GeneralPanel.h"
#include "ui/screens/settings/GitHubPanel.h"
#include "ui/screens/settings/PrivacyPanel.h"
#include "ui/screens/settings/SavedDataPanel.h"
#include "ui/screens/settings/ScanningPanel.h"
#include "ui/screens/settings/SettingsDisplay.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 16;

QVBoxLayout* panelColumn(const QList<QWidget*>& panels)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(kGap);
    for (QWidget* panel : panels)
        column->addWidget(panel);
    // Takes up the spare height, so the panels of the shorter column stay at the top instead of
    // spreading out.
    column->addStretch(1);
    return column;
}

} // namespace

void SettingsView::open(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // The scheme needs its own test: a bare word parses as a valid relative QUrl but names nothing
    // a desktop handler could open.
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return;
    Platform::openURL(url);
}

SettingsView::SettingsView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , general_(new GeneralPanel(state))
    , scanning_(new ScanningPanel(state.disk()))
    , privacy_(new PrivacyPanel)
    , github_(new GitHubPanel(state.account()))
    , destinations_(new DestinationsPanel(state.destinations()))
    , savedData_(new SavedDataPanel(state))
    , about_(new AboutPanel)
{
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    // The panels were made without a parent; they get one here, because `row` is installed on
    // `columns`. Equal stretch factors share the width between the two columns.
    row->addLayout(panelColumn({general_, scanning_, privacy_}), 1);
    row->addLayout(panelColumn({github_, destinations_, savedData_, about_}), 1);

    auto* scroll = new QScrollArea;
    // Tab goes on to the controls inside; the area scrolls to each.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width; otherwise the columns would stay at their own
    // preferred size.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new ScrollIndicator(*scroll);
    scroll->setWidget(columns);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which switches the content's background fill on.
    columns->setAutoFillBackground(false);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Stays null when there is no issue page to open, and the page is then given no button.
    KitButton* report = nullptr;
    if (!ServiceAddresses::newIssuePage().isEmpty()) {
        report = new KitButton(QStringLiteral("Report a problem"), QStringLiteral("exclamationmark.bubble"),
                               KitButton::Kind::secondary);
        connect(report, &KitButton::clicked, this, [] { open(ServiceAddresses::newIssuePage()); });
    }
    ScreenFrame::fill(this,
                      new Page(QStringLiteral("gearshape"), QStringLiteral("Settings"),
                               SettingsDisplay::subtitle(Project::version()), report, scroll));
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt can also send a show event when a minimised window comes back, so this may run without a
    // change of tab.
    state_.account().checkGitHubConnection();
}
