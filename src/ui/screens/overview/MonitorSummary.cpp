/*
 * Shows four live readings, a health badge and a piece of advice on one clickable surface.
 * Whenever the monitor store or the app state reports a change, refresh() runs the static
 * functions that turn raw numbers into Reading, Message and Look values, and pushes those into
 * widgets built once by the constructor. The cells and the advice box let mouse events through, so
 * that WholeArea behind them receives the clicks. The static functions touch no widget and work
 * from their arguments, so a rule can be changed without regard to the layout.
 */
#include "ui/screens/overview/MonitorSummary.h"

#include "app/AppState.h"
#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/KitText.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/Meter.h"
#include "ui/components/Rule.h"
#include "ui/components/SectionLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The card's content as one button: a click anywhere in it, gaps between the cells included,
// opens the Monitor screen.
class WholeArea : public QWidget {
public:
    // A plain QWidget has no notion of a click, so the hand cursor and the press and release
    // handlers below supply one.
    explicit WholeArea(std::function<void()> action)
        : action_(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base class is not called, since it would ignore the event and pass it on to the parent.
    // A press with another button clears the flag.
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click needs the left button to go down and come up inside the area; dragging out
        // before letting go cancels it.
        const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
        // Reset before the action runs, so no old press is left over whatever the action does.
        pressed_ = false;
        if (clicked)
            action_();
    }

private:
    std::function<void()> action_;
    bool pressed_ = false;
};

// Draws a one-pixel vertical line by filling a narrow widget with its palette's Window colour.
// Without autoFillBackground the widget would paint nothing of its own and the parent would show
// through. It has no parent yet; the layout it is added to provides one.
QWidget* divider()
{
    auto* line = new QWidget;
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::line);
    line->setPalette(palette);
    return line;
}

// The normal case leaves the switch for the last return, so a value outside the enum also yields a
// word. Leaving out a default label lets compilers warn when an enumerator is added but not
// handled.
QString pressureWord(SystemProbe::Pressure pressure)
{
    switch (pressure) {
    case SystemProbe::Pressure::normal:
        break;
    case SystemProbe::Pressure::warning:
        return QStringLiteral("warning");
    case SystemProbe::Pressure::critical:
        return QStringLiteral("critical");
    }
    return QStringLiteral("normal");
}

} // namespace

// One cell of the grid: caption, large figure, an optional bar and a small line.
class ReadingCell : public QWidget {
public:
    ReadingCell()
    {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(18, 0, 18, 0);
        column_->setSpacing(6);
        // This stretch is item 0. setReading() later inserts the section label at index 1,
        // directly above the figure, so nothing else may be put in front.
        column_->addStretch(1);
        value_ = new KitText({}, Font::system(18, QFont::Black, true), Theme::textPrimary);
        value_->setMinimumScale(0.7);
        meter_ = new Meter(0, Theme::green, 4);
        caption_ = new KitText({}, Font::system(12.5), Theme::textSecondary);
        column_->addWidget(value_);
        column_->addWidget(meter_);
        column_->addWidget(caption_);
        column_->addStretch(1);
        setMinimumHeight(100);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Lets clicks reach the WholeArea that the cell sits in; otherwise the card would not be
        // one button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Updates the cell in place; only the section label may be rebuilt, and only when its text or
    // icon differs. As each cell keeps showing the same kind of reading, that is mainly the first
    // call, or a battery appearing or going away, which changes the icon.
    void setReading(const MonitorSummary::Reading& reading)
    {
        // The symbol of a caption is fixed, so a new one makes a new caption.
        if (!label_ || reading.icon != icon_ || reading.label != labelText_) {
            // On the first call label_ is null and delete does nothing. Later it also removes the
            // old label from the column, so index 1 is again the place above the figure.
            delete label_;
            label_ = new SectionLabel(reading.label, reading.icon);
            column_->insertWidget(1, label_);
            icon_ = reading.icon;
            labelText_ = reading.label;
        }
        value_->setText(reading.value);
        // A reading without a meter hides the bar; its value then goes to 0 instead of keeping the
        // previous one.
        meter_->setVisible(reading.meter.has_value());
        meter_->setColor(reading.color);
        meter_->setValue(reading.meter.value_or(0));
        caption_->setText(reading.caption);
        caption_->setKeptEnding(reading.captionKept);
    }

private:
    QVBoxLayout* column_;
    SectionLabel* label_ = nullptr;
    QString icon_;
    QString labelText_;
    KitText* value_;
    Meter* meter_;
    KitText* caption_;
};

// Only the first load figure is used, and an empty span counts as 0.0. With 8 cores and a first
// load of 2.34 the caption reads "8 cores · load 2.3".
MonitorSummary::Reading MonitorSummary::cpuReading(double cpu, int cores, std::span<const double> load)
{
    const double first = load.empty() ? 0.0 : load.front();
    return {QStringLiteral("CPU"),
            QStringLiteral("cpu"),
            Format::percent(cpu),
            cpu,
            Theme::green,
            QString::number(cores) + QStringLiteral(" cores \u00B7 load ") + QString::number(first, 'f', 1)};
}

MonitorSummary::Reading MonitorSummary::memoryReading(qint64 used, qint64 total, SystemProbe::Pressure pressure)
{
    QColor color = Theme::accent;
    if (pressure == SystemProbe::Pressure::warning)
        color = Theme::amber;
    else if (pressure == SystemProbe::Pressure::critical)
        color = Theme::red;
    // The pressure is what the line is for; the total gives way first.
    const QString pressureText = QStringLiteral(" \u00B7 ") + pressureWord(pressure);
    // The kept ending includes the separator: for "warning" it is 3 + 7 = 10 characters, for
    // "normal" 9. The bar is used over total, so 8 of 16 gives 0.5, and a total of 0 is raised to
    // 1 to avoid dividing by zero.
    return {QStringLiteral("Memory"),
            QStringLiteral("memorychip"),
            Format::memory(used),
            double(used) / double(std::max<qint64>(total, 1)),
            color,
            QStringLiteral("of ") + Format::memory(total) + pressureText,
            pressureText.size()};
}

// Download is the large figure and upload the small line. With no meter given, the cell hides its
// bar.
MonitorSummary::Reading MonitorSummary::networkReading(double down, double up)
{
    return {QStringLiteral("Network"),
            QStringLiteral("wifi"),
            QStringLiteral("\u2193 ") + Format::rate(down),
            std::nullopt,
            Theme::blue,
            QStringLiteral("\u2191 ") + Format::rate(up)};
}

// Without a battery the cell stays in the grid, with the not-measured mark, another icon and no
// bar.
MonitorSummary::Reading MonitorSummary::batteryReading(const std::optional<SystemProbe::Battery>& battery)
{
    if (!battery) {
        return {
            QStringLiteral("Battery"),   QStringLiteral("powerplug"), Format::notMeasured(), std::nullopt, Theme::green,
            QStringLiteral("No battery")};
    }
    // Charging is tested before onBattery and wins if both are set; "Plugged in" remains when
    // neither is.
    QString caption = QStringLiteral("Plugged in");
    if (battery->isCharging)
        caption = QStringLiteral("Charging");
    else if (battery->onBattery)
        caption = QStringLiteral("On battery");
    // Percent runs on a scale to 100 and the meter on one to 1, so 80 shows as "80%" with a bar of
    // 0.8.
    return {QStringLiteral("Battery"),
            QStringLiteral("battery.75percent"),
            QString::number(battery->percent) + QLatin1Char('%'),
            battery->percent / 100.0,
            Theme::green,
            caption};
}

MonitorSummary::Message MonitorSummary::message(qint64 freeSpace, qint64 totalSpace, SystemProbe::Pressure pressure)
{
    // A total below 1 skips the test, which also rules out dividing by zero. 20 GB free of 250 GB
    // is 0.08 and warns; 25 GB is exactly 0.1 and does not. OverviewDisplay::fullBadge() draws its
    // line at the same tenth.
    if (totalSpace >= 1 && double(freeSpace) / double(totalSpace) < 0.1)
        return {QStringLiteral("You are low on disk space"),
                QStringLiteral("Clear caches, logs and build output to get room back.")};
    // Warning and critical share this text; the colour and caption of the memory cell tell them
    // apart.
    if (pressure != SystemProbe::Pressure::normal)
        return {QStringLiteral("Memory is under pressure"),
                QStringLiteral("Quit apps you are not using; Monitor shows the heaviest.")};
    return {QStringLiteral("This ") + Platform::PlatformTerms::computer() + QStringLiteral(" is running well"),
            QStringLiteral("Nothing needs your attention right now.")};
}

MonitorSummary::Look MonitorSummary::healthBadge(MonitorStore::Health health)
{
    switch (health) {
    case MonitorStore::Health::good:
        break;
    case MonitorStore::Health::fair:
        return {QStringLiteral("Fair"), Theme::amber};
    case MonitorStore::Health::poor:
        return {QStringLiteral("Poor"), Theme::red};
    }
    return {QStringLiteral("Good"), Theme::green};
}

MonitorSummary::MonitorSummary(AppState& state, MonitorStore& monitor, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , monitor_(monitor)
{
    cpu_ = new ReadingCell;
    memory_ = new ReadingCell;
    network_ = new ReadingCell;
    battery_ = new ReadingCell;
    title_ = new KitText({}, Font::system(14, QFont::DemiBold), Theme::textPrimary);
    text_ = new KitText({}, Font::system(12.5), Theme::textSecondary);
    text_->setWrapping(2);

    // The layout and its cells have no parent until addLayout() below hands them to the area's
    // column. Equal stretch gives both cells the same share of the width beside the fixed divider.
    const auto row = [](ReadingCell* left, ReadingCell* right) {
        auto* layout = new QHBoxLayout;
        layout->setSpacing(0);
        layout->addWidget(left, 1);
        layout->addWidget(divider());
        layout->addWidget(right, 1);
        return layout;
    };
    auto* advice = new QWidget;
    // A fixed height keeps the grid above from moving when the advice changes length.
    advice->setFixedHeight(65);
    advice->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* adviceColumn = new QVBoxLayout(advice);
    adviceColumn->setContentsMargins(18, 0, 18, 0);
    adviceColumn->setSpacing(3);
    adviceColumn->addStretch(1);
    adviceColumn->addWidget(title_);
    adviceColumn->addWidget(text_);
    adviceColumn->addStretch(1);

    auto* area = new WholeArea([this] { state_.setTab(AppTab::monitor); });
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row(cpu_, memory_), 1);
    column->addWidget(new Rule);
    column->addLayout(row(network_, battery_), 1);
    column->addWidget(new Rule);
    column->addWidget(advice);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The badge is created with the current grade; refresh() changes this same widget from then
    // on.
    const Look look = healthBadge(monitor_.health());
    badge_ = new Badge(look.text, look.color);
    auto* panel = new LabeledPanel(QStringLiteral("Monitor"), QStringLiteral("cpu"), true, area, badge_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Two sources are watched because free and total space come from AppState, while everything
    // else shown comes from the monitor store.
    connect(&monitor_, &MonitorStore::changed, this, &MonitorSummary::refresh);
    connect(&state_, &AppState::changed, this, &MonitorSummary::refresh);
    refresh();
}

// Recomputes the whole card whichever source reported, without comparing against earlier values.
void MonitorSummary::refresh()
{
    const Look look = healthBadge(monitor_.health());
    badge_->setText(look.text);
    badge_->setColor(look.color);
    cpu_->setReading(cpuReading(monitor_.cpu(), monitor_.cores(), monitor_.load()));
    memory_->setReading(memoryReading(monitor_.memUsed(), monitor_.memTotal(), monitor_.pressure()));
    network_->setReading(networkReading(monitor_.netDown(), monitor_.netUp()));
    battery_->setReading(batteryReading(monitor_.battery()));
    // The same pressure goes to the memory cell and to the advice, but low disk space can hide it
    // here.
    const Message advice = message(state_.freeSpace(), state_.totalSpace(), monitor_.pressure());
    title_->setText(advice.title);
    text_->setText(advice.text);
}
