/*
 * Lays out the table's three columns and fills one row with a process group's icon, name and two
 * bars. ProcessColumns fixes the geometry, ProcessBar pairs a meter with its figure, and
 * ProcessRow derives from the first and holds two of the second. A row is built empty and gets its
 * data through set(), which may be called again with a different group, so each call must settle
 * the visibility of the optional parts anew.
 */
#include "ui/screens/monitor/ProcessRow.h"

#include "ui/Theme.h"
#include "ui/components/FigureText.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/Meter.h"
#include "ui/components/kit/KitRows.h"
#include "ui/screens/monitor/AppIcons.h"
#include "ui/screens/monitor/MonitorText.h"
#include "ui/screens/monitor/ProcessDisplay.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

#include <cmath>

namespace {

constexpr int iconSide = 26;

// The smaller texts of the name column stand on the name's baseline.
void standOnBaseline(KitText* text, const QFont& nameFont)
{
    // The texts are bottom-aligned, so the one with the smaller descent would sit too low. With
    // descents of 3.4 for the name and 2.8 here, the difference of 0.6 rounds to a margin of 1. A
    // text with the larger descent gets no margin, as a negative one would push it down.
    const qreal lift = QFontMetricsF(nameFont).descent() - QFontMetricsF(text->font()).descent();
    text->setContentsMargins(0, 0, 0, int(std::lround(std::max(0.0, lift))));
}

} // namespace

ProcessColumns::ProcessColumns(QWidget* name, QWidget* cpu, QWidget* memory, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(20);
    row->addWidget(name, 1);
    // Fixed widths keep the bars of separate row widgets in line, since no common grid holds them;
    // the name column absorbs changes of the window's width.
    cpu->setFixedWidth(170);
    memory->setFixedWidth(190);
    row->addWidget(cpu);
    row->addWidget(memory);
}

ProcessBar::ProcessBar(QWidget* parent)
    : QWidget(parent)
    , meter_(new Meter(0, Theme::accent, 4))
    , text_(new FigureText({}, Font::system(13.5), Theme::textPrimary))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // With the 12 points of spacing this leaves 66 points for the figure in the CPU column of 170,
    // and 86 in the memory column of 190.
    meter_->setFixedWidth(92);
    row->addWidget(meter_);
    row->addWidget(text_, 1);
}

void ProcessBar::set(double fraction, const QColor& color, const QString& text)
{
    meter_->setColor(color);
    meter_->setValue(fraction);
    text_->setText(text);
}

double ProcessBar::fraction() const
{
    return meter_->value();
}

QColor ProcessBar::color() const
{
    return meter_->color();
}

// The cells are created in the call so that the same pointers reach both the base class, which
// lays them out, and this class's members, which set() writes to.
ProcessRow::ProcessRow(QWidget* parent)
    : ProcessRow(new QWidget, new ProcessBar, new ProcessBar, parent)
{
}

ProcessRow::ProcessRow(QWidget* name, ProcessBar* cpu, ProcessBar* memory, QWidget* parent)
    : ProcessColumns(name, cpu, memory, parent)
    , cpu_(cpu)
    , memory_(memory)
{
    setFixedHeight(rowHeight);
    Kit::markRow(this);

    icon_ = new QStackedWidget;
    icon_->setFixedSize(iconSide, iconSide);
    appIcon_ = new QLabel;
    // The terminal symbol must be added first: set() selects it by index 0 for groups without an
    // app path.
    icon_->addWidget(new IconTile(QStringLiteral("terminal"), Theme::gray, iconSide));
    icon_->addWidget(appIcon_);

    const QFont nameFont = Font::system(14, QFont::Medium);
    name_ = new KitText({}, nameFont, Theme::textPrimary);
    count_ = new KitText({}, Font::system(12.5), Theme::textTertiary);
    commandLine_ = new KitText(ProcessDisplay::commandLineNote(), Font::system(12.5), Theme::textSecondary);
    standOnBaseline(count_, nameFont);
    standOnBaseline(commandLine_, nameFont);

    // The texts share a baseline among themselves and stand centred in the row as one block.
    auto* textBlock = new QWidget;
    auto* texts = new QHBoxLayout(textBlock);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(7);
    texts->addWidget(name_, 0, Qt::AlignBottom);
    texts->addWidget(count_, 0, Qt::AlignBottom);
    texts->addWidget(commandLine_, 0, Qt::AlignBottom);
    texts->addStretch(1);

    auto* column = new QHBoxLayout(name);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(icon_);
    column->addWidget(textBlock, 1, Qt::AlignVCenter);
}

void ProcessRow::set(const SystemProbe::ProcessGroup& row, double cpuScale, double memoryScale)
{
    if (row.appPath) {
        // The icon is loaded when the path differs from the last one loaded, not on every sample.
        // The path and the image are kept while the terminal symbol shows, so the same app can
        // return without another load.
        if (*row.appPath != shownIconPath_) {
            shownIconPath_ = *row.appPath;
            const qreal ratio = devicePixelRatioF();
            const QSize side(iconSide, iconSide);
            QPixmap image = AppIcons::icon(*row.appPath).pixmap(side, ratio);
            // QIcon may return a pixmap smaller than asked for. At a ratio of 2 the target is 52
            // by 52 device pixels, so a 32-pixel image is scaled up to 52; setting the ratio
            // afterwards makes it draw at 26 points. A null image has nothing to scale.
            if (!image.isNull() && image.size() != side * ratio) {
                image = image.scaled(side * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                image.setDevicePixelRatio(ratio);
            }
            appIcon_->setPixmap(image);
            appIcon_->setAlignment(Qt::AlignCenter);
        }
        icon_->setCurrentWidget(appIcon_);
    } else {
        icon_->setCurrentIndex(0);
    }
    name_->setText(row.name);
    const std::optional<QString> count = ProcessDisplay::countText(row.count);
    count_->setText(count.value_or(QString()));
    // Hiding the label, rather than leaving it empty, also removes its spacing from the row.
    count_->setVisible(count.has_value());
    commandLine_->setVisible(!row.appPath);
    // The scales are divisors and must be above zero; ProcessDisplay returns at least 100 and at
    // least 1. A group at 150 with a scale of 300 fills half its bar, while its colour follows the
    // 150 itself.
    cpu_->set(row.cpu / cpuScale, ProcessDisplay::cpuColor(row.cpu), MonitorText::cores(row.cpu));
    memory_->set(static_cast<double>(row.memory) / memoryScale, Theme::blue, ProcessDisplay::memoryText(row.memory));
}
