/*
 * Offers the switch for usage statistics and states what is sent, or a single plain row when no
 * service address is set. The constructor does all the work and picks one of the two layouts once,
 * so a later change of address would not show. A click goes through UsageStats, and the switch
 * then takes its position from Settings.
 */
#include "ui/screens/settings/PrivacyPanel.h"

#include "settings/Settings.h"
#include "engine/services/ServiceAddresses.h"
#include "engine/services/UsageStats.h"
#include "platform/PlatformTerms.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/KitToggle.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Rule.h"
#include "ui/components/SettingRow.h"
#include "ui/components/SymbolView.h"
#include "ui/screens/settings/SettingsDisplay.h"
#include "ui/screens/settings/SettingsRows.h"
#include "ui/screens/settings/SettingsView.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// One fact: its symbol in a narrow frame beside the wrapping text.
QWidget* fact(const QString& icon, const QColor& color, const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* symbol = new SymbolView(icon, 11, QFont::Bold, color, 14);
    // Aligned to the top so that the symbol stays beside the first line when the text wraps; the
    // stretch below gives the words the remaining width.
    layout->addWidget(symbol, 0, Qt::AlignTop);
    auto* words = new KitText(text, Font::system(12.5), Theme::textSecondary);
    words->setWrapping();
    layout->addWidget(words, 1);
    return row;
}

} // namespace

PrivacyPanel::PrivacyPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The empty content goes into the panel before the choice below, so both layouts share the
    // frame and the early return still leaves a finished panel.
    SettingsRows::fill(this,
                       new LabeledPanel(QStringLiteral("Privacy"), QStringLiteral("hand.raised"), false, content));
    // Without a service to send to, there is no switch and nothing to tell about sending.
    if (ServiceAddresses::usageBase().isEmpty()) {
        column->addWidget(new SettingRow(QStringLiteral("chart.bar"), Theme::accent,
                                         QStringLiteral("Share anonymous usage statistics"),
                                         SettingsDisplay::usageStatsNotSet, nullptr));
        // usage_ stays null on this path, so callers of usageToggle() must check it.
        return;
    }

    usage_ = new KitToggle(Settings::shared().usageStatsEnabled());
    // What is shown is what was stored, read again after the switch.
    connect(usage_, &KitToggle::clicked, this, [this](bool on) {
        // The order matters: the setting is changed first and read back after. The blocker keeps
        // the correcting setChecked() from being announced as another change.
        UsageStats::setEnabled(on);
        const QSignalBlocker quiet(usage_);
        usage_->setChecked(Settings::shared().usageStatsEnabled());
    });
    auto* usage
        = new SettingRow(QStringLiteral("chart.bar"), Theme::accent, QStringLiteral("Share anonymous usage statistics"),
                         QStringLiteral("Off unless you switch it on. Helps decide what to build next."), usage_);

    const QString computer = Platform::PlatformTerms::computer();
    auto* facts = new QVBoxLayout;
    facts->setContentsMargins(18, 14, 18, 14);
    facts->setSpacing(8);
    // These facts are fixed sentences, not worked out from what UsageStats does. Whoever changes
    // what is sent, or what switching off does, has to change the wording here as well.
    facts->addWidget(fact(QStringLiteral("checkmark"), Theme::green,
                          QStringLiteral("Sent when on: which tab you open, that a scan or clean-up finished (sizes "
                                         "rounded), app and ")
                              + Platform::PlatformTerms::operatingSystem() + QStringLiteral(" version, ") + computer
                              + QStringLiteral(" model, language, and a random id made on this ") + computer
                              + QLatin1Char('.')));
    facts->addWidget(fact(QStringLiteral("xmark"), Theme::red,
                          QStringLiteral("Never sent: file names, paths, folder or project names, account names, "
                                         "anything you type.")));
    facts->addWidget(fact(QStringLiteral("trash"), Theme::textSecondary,
                          QStringLiteral("Switching it off erases the id and asks our server to delete what this ")
                              + computer + QStringLiteral(" sent.")));
    // The link is left out when no page is named, as it would have nothing to open. The address is
    // asked for again at the click, so nothing needs capturing.
    if (!ServiceAddresses::usageCodePage().isEmpty()) {
        auto* code
            = new LinkButton(QStringLiteral("Read the code that sends it"), QStringLiteral("arrow.up.forward"), true);
        connect(code, &LinkButton::clicked, this, [] { SettingsView::open(ServiceAddresses::usageCodePage()); });
        facts->addSpacing(2);
        // Left alignment keeps the link at its own width instead of stretching it across the
        // column.
        facts->addWidget(code, 0, Qt::AlignLeft);
    }

    // Switch, rule and facts go in from top to bottom; adding the facts layout here also gives its
    // widgets their parent, the content widget.
    column->addWidget(usage);
    column->addWidget(new Rule);
    column->addLayout(facts);
}
