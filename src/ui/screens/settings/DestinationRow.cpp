/*
 * Shows one backup destination as a settings row with a button that tests access and one that
 * removes it. A click only calls the store. The row does not listen for changes itself, so its
 * owner has to call refresh after one, which reads the probe results and the settings again. The
 * row keeps its own copy of the destination, whose path is the key for both lookups.
 */
#include "ui/screens/settings/DestinationRow.h"

#include "settings/Settings.h"
#include "stores/DestinationsStore.h"
#include "ui/Theme.h"
#include "ui/components/HoverButton.h"
#include "ui/components/LinkButton.h"
#include "ui/components/SettingRow.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/screens/settings/SettingsDisplay.h"
#include "ui/screens/settings/SettingsRows.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The borderless "minus.circle" that forgets a folder the user added.
class RemoveButton : public HoverButton {
public:
    RemoveButton()
    {
        setFixedSize(20, 20);
        setToolTip(QStringLiteral("Remove this destination"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Kit::drawSymbol(painter, QStringLiteral("minus.circle"), QRectF(rect()).center(), 15, QFont::Normal,
                        hovering() ? Theme::textPrimary : Theme::textSecondary);
    }
};

// Whether the user's own list holds the path, read again each time.
bool addedByUser(const QString& path)
{
    // No stored list counts as not added. The match is exact, so the path must be spelled just as
    // it was stored.
    const auto stored = Settings::shared().customDestinations();
    return stored && stored->toStringList().contains(path);
}

} // namespace

DestinationRow::DestinationRow(DestinationsStore& destinations, const CloudDestination& destination, QWidget* parent)
    : QWidget(parent)
    , destinations_(destinations)
    , destination_(destination)
    , test_(new LinkButton(QStringLiteral("Test access")))
    , remove_(new RemoveButton)
{
    connect(test_, &LinkButton::clicked, this, [this] { destinations_.probeDestination(destination_); });
    connect(remove_, &HoverButton::clicked, this, [this] { destinations_.removeCustomDestination(destination_.path); });
    auto* control = new QWidget;
    auto* controls = new QHBoxLayout(control);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    controls->addWidget(test_);
    controls->addWidget(remove_);
    // SettingRow needs a status to be built with, so it gets the one for no probe. The refresh
    // below puts in the real one if the store already has a result.
    const SettingsDisplay::DestinationStatus status
        = SettingsDisplay::destinationStatus(std::nullopt, destination.path);
    row_ = new SettingRow(status.icon, status.color, destination.name, status.text, control);
    SettingsRows::fill(this, row_);
    refresh();
}

void DestinationRow::refresh()
{
    // A path without an entry gives nullopt, which lets destinationStatus tell a folder that was
    // not probed from one with a result.
    const auto found = destinations_.probeResults().constFind(destination_.path);
    const std::optional<DestinationsStore::ProbeResult> result
        = found == destinations_.probeResults().constEnd() ? std::nullopt : std::optional(*found);
    const SettingsDisplay::DestinationStatus status = SettingsDisplay::destinationStatus(result, destination_.path);
    row_->setSymbol(status.icon, status.color);
    row_->setDetail(status.text);
    statusText_ = status.text;
    remove_->setVisible(addedByUser(destination_.path));
}

QString DestinationRow::statusText() const
{
    return statusText_;
}

bool DestinationRow::hasRemoveButton() const
{
    // isHidden reports what refresh chose through setVisible. isVisible would also be false while
    // the row's window is not on screen, and so give a wrong answer before the first show.
    return !remove_->isHidden();
}
