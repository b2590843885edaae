// Lays out every kit piece in its states and writes one PNG, so a person can look at the kit:
//   QT_QPA_PLATFORM=offscreen build/kit_gallery out.png
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/CheckBox.h"
#include "ui/components/EmptyState.h"
#include "ui/components/Flow.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/KitToggle.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/LegendItem.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Meter.h"
#include "ui/components/NavRow.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/Segmented.h"
#include "ui/components/SettingRow.h"
#include "ui/components/Sparkline.h"
#include "ui/components/StackedBar.h"
#include "ui/components/StatTile.h"
#include "ui/components/kit/Transition.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Stands for a value that was not measured; the meters, bars and sparklines below are given it to
// show how they draw one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Shows the pointer-over look without a pointer.
template <typename W> W* hovered(W* widget)
{
    // The event is delivered before sendEvent returns, so the widget has already taken it when it
    // goes into a layout. No leave event follows, so nothing here ends the hover.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &enter);
    return widget;
}

// Hands back the same pointer with its own type, so a call can stand inside the list given to
// rowOf().
template <typename W> W* disabled(W* widget)
{
    widget->setEnabled(false);
    return widget;
}

// A piece under a small caption naming its state.
QWidget* cell(const QString& caption, QWidget* piece, bool stretch = false)
{
    // The box starts without a parent; the layout makes the caption and the piece its children,
    // and the caller's layout later does the same with the box.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new KitText(caption, Font::system(11), Theme::textTertiary));
    // With an alignment the piece keeps its preferred width at the left; without one it fills the
    // width of the cell, which wide pieces such as a filling button need.
    if (stretch)
        column->addWidget(piece);
    else
        column->addWidget(piece, 0, Qt::AlignLeft);
    return box;
}

// Sets the widgets side by side in a new box that becomes their parent, so a widget may appear in
// one row only. They line up at their tops, whatever their heights.
QWidget* rowOf(const QList<QWidget*>& widgets, int spacing = 18)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* widget : widgets)
        row->addWidget(widget, 0, Qt::AlignTop);
    // Takes up the spare width, so the pieces stay packed at the left instead of spreading out.
    row->addStretch(1);
    return box;
}

// Stacks the widgets in a new box that becomes their parent. No alignment is given, so the
// children may fill the column's width, and the default spacing of 0 lets rows and rules touch.
QWidget* columnOf(const QList<QWidget*>& widgets, int spacing = 0)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    return box;
}

// Fixes the width, and the height only when it is above 0; the default leaves the height to the
// widget and its layout. Returns the same widget so that calls can be nested.
QWidget* sized(QWidget* widget, int width, int height = 0)
{
    widget->setFixedWidth(width);
    if (height > 0)
        widget->setFixedHeight(height);
    return widget;
}

// Shows each colour as a swatch with its name and its value. The value is written with alpha
// first, so an opaque colour starts with "#ff" and a translucent one can be told from it.
QWidget* palette()
{
    const QList<std::pair<const char*, QColor>> colors = {
        {"accent", Theme::accent},
        {"magenta", Theme::magenta},
        {"gold", Theme::gold},
        {"green", Theme::green},
        {"amber", Theme::amber},
        {"red", Theme::red},
        {"blue", Theme::blue},
        {"violet", Theme::violet},
        {"pink", Theme::pink},
        {"teal", Theme::teal},
        {"bg", Theme::bg},
        {"backdrop", Theme::backdrop},
        {"bar", Theme::bar},
        {"panel", Theme::panel},
        {"raised", Theme::raised},
        {"selected", Theme::selected},
        {"line", Theme::line},
        {"track", Theme::track},
        {"gray", Theme::gray},
        {"textPrimary", Theme::textPrimary},
        {"textSecondary", Theme::textSecondary},
        {"textTertiary", Theme::textTertiary},
    };
    auto* box = new QWidget;
    auto* flow = new Flow(16, 10, box);
    for (const auto& [name, color] : colors)
        flow->addWidget(new LegendItem(color, QString::fromLatin1(name), color.name(QColor::HexArgb)));
    return box;
}

// Content that reaches into every corner, to show the panel's clip and border over it.
class Corners : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Whole thirds, rounded down: a width of 220 gives blocks 73 wide and leaves 74 between
        // them. The right and bottom blocks are placed from the far edges, so the rounding never
        // leaves a gap there.
        const int w = width() / 3;
        const int h = height() / 3;
        for (QPoint corner :
             {QPoint(0, 0), QPoint(width() - w, 0), QPoint(0, height() - h), QPoint(width() - w, height() - h)})
            painter.fillRect(QRect(corner, QSize(w, h)), Theme::at(Theme::teal, 0.6));
    }
};

// The first two panels differ only in their radius, so the clip at the corners can be compared;
// the third has no content and shows its own fill alone.
QWidget* panels()
{
    return rowOf({
        cell("Panel radius 12, content in the corners", sized(new Panel(12, Theme::panel, new Corners), 220, 90)),
        cell("Panel radius 0", sized(new Panel(0, Theme::panel, new Corners), 220, 90)),
        cell("Panel radius 9, raised, empty", sized(new Panel(9, Theme::raised), 220, 90)),
    });
}

// Puts the small pieces in one row, each with the variants that change its shape: three tile
// sizes, labels with and without an icon, badges with and without one. The sharp s in the sample
// label shows what the label does to a letter that has no simple capital.
QWidget* labels()
{
    auto* rule = sized(new Rule, 220);
    return columnOf(
        {
            rowOf(
                {
                    cell("IconTile 28 / 44 / 52",
                         rowOf({new IconTile("sparkles", Theme::green, 28),
                                new IconTile("trash.fill", Theme::accent, 44),
                                new IconTile("doc.on.doc", Theme::gray, 52)},
                               12)),
                    cell("SectionLabel (\"Straße\", icon / none)",
                         columnOf({new SectionLabel("Straße cache", "chart.pie"), new SectionLabel("Large files")}, 8)),
                    cell("Badge",
                         rowOf({new Badge("Safe", Theme::green),
                                new Badge("nuclear", Theme::red, "exclamationmark.triangle.fill"),
                                new Badge("New", Theme::accent, "sparkles"), new Badge("3 items", Theme::amber)},
                               8)),
                    cell("Rule", rule),
                    cell("BusyLabel", new BusyLabel("Finding projects…")),
                },
                28),
        },
        12);
}

// Draws the charts with ordinary values next to the awkward ones: zero, a tiny share, a value
// above 1, NaN, an empty list and a single point. A change in how a chart treats its limits shows
// up here.
QWidget* charts()
{
    // The three helpers fix the same width of 200, so the variants in a row can be compared by
    // eye.
    auto meter = [](double value, QColor color = Theme::accent) { return sized(new Meter(value, color, 6), 200); };
    using Segment = StackedBar::Segment;
    // The tiny share needs a minimum width to be seen: 1 part of 1001 in a bar 200 wide would be
    // about 0.2 wide.
    auto bar = [](const QList<Segment>& segments) { return sized(new StackedBar(segments, 10), 200); };
    // Without a ceiling none is passed on to the sparkline. The sample with ceiling 5 contains a
    // 10, so it also shows a value above its ceiling.
    auto spark = [](const QList<double>& values, std::optional<double> ceiling = std::nullopt) {
        return sized(new Sparkline(values, Theme::teal, ceiling), 200, 40);
    };
    // The fixed width gives the flow a known room to wrap in, whatever the width of the window.
    auto* legend = new QWidget;
    legend->setFixedWidth(300);
    auto* flow = new Flow(16, 8, legend);
    flow->addWidget(new LegendItem(Theme::blue, "Applications", "41.2 GB"));
    flow->addWidget(new LegendItem(Theme::violet, "Developer", "18.9 GB"));
    flow->addWidget(new LegendItem(Theme::pink, "Media", "7.1 GB"));
    flow->addWidget(new LegendItem(Theme::gray, "Other", "920 MB"));

    return columnOf(
        {
            rowOf({cell("Meter 0", meter(0)), cell("Meter 0.001 (dot)", meter(0.001)),
                   cell("Meter 0.35", meter(0.35, Theme::green)), cell("Meter 1.7", meter(1.7, Theme::amber)),
                   cell("Meter NaN", meter(kNaN))}),
            rowOf({cell("StackedBar 30, 0, 10",
                        bar({{"a", Theme::blue, 30}, {"b", Theme::red, 0}, {"c", Theme::pink, 10}})),
                   cell("StackedBar 0.2, 0.3", bar({{"a", Theme::green, 0.2}, {"b", Theme::amber, 0.3}})),
                   cell("StackedBar tiny share (2 pt)", bar({{"a", Theme::violet, 1000}, {"b", Theme::gold, 1}})),
                   cell("StackedBar empty", bar({})),
                   cell("StackedBar NaN + 0.5", bar({{"a", Theme::teal, kNaN}, {"b", Theme::blue, 0.5}}))}),
            rowOf({cell("Sparkline", spark({2, 5, 3, 8, 6, 9, 4, 7, 10, 6, 8})),
                   cell("Sparkline ceiling 5", spark({0, 5, 10, 2, 4}, 5.0)),
                   cell("Sparkline all 0", spark({0, 0, 0, 0})), cell("Sparkline one value (empty)", spark({4})),
                   cell("Sparkline NaN as 0", spark({3, kNaN, 6, 2}))}),
            // In a row: Qt asks a fixed-width child in a column for its height at the column's width.
            cell("Flow of LegendItems in 300 pt", rowOf({legend}), true),
        },
        16);
}

// Shows the pieces a user clicks, in their normal, hovered, disabled and selected looks. Nothing
// is connected to them, since only their picture is wanted.
QWidget* controls()
{
    using Kind = KitButton::Kind;
    // Builds three separate buttons, because hovering and disabling change the widget itself and a
    // widget can sit in only one place.
    auto buttons = [](Kind kind, const QString& title, const QString& icon) {
        return rowOf({new KitButton(title, icon, kind), hovered(new KitButton(title, icon, kind)),
                      disabled(new KitButton(title, icon, kind))},
                     10);
    };
    // The last value is the count: 24, then 0, which is still shown, and none at all for the third
    // option. The list is used for two controls that differ only in their selection.
    QList<Segmented::Option> options = {
        {QStringLiteral("all"), "All", {}, 24},
        {QStringLiteral("safe"), "Safe", "checkmark", 0},
        {QStringLiteral("other"), "Other", "sparkles"},
    };
    // The selection matches no option's id, so this shows the control with nothing highlighted.
    auto* noneSelected = new Segmented(options, QStringLiteral("nothing"));

    // The last link is held to a width of 150, less than its title needs, to show the cut; the
    // others keep their own width.
    auto* links = rowOf({new LinkButton("Show all", "chevron.right"), new LinkButton("Open log", {}, true),
                         hovered(new LinkButton("Hovered", "doc.text")),
                         disabled(new LinkButton("Disabled", "trash.fill", true)),
                         sized(new LinkButton("A long link title that is cut", "globe"), 150)},
                        18);

    return columnOf(
        {
            rowOf({cell("KitButton primary: normal, hovered, disabled", buttons(Kind::primary, "Clean", "sparkles")),
                   cell("secondary", buttons(Kind::secondary, "Rescan", {}))},
                  28),
            rowOf({cell("gold", buttons(Kind::gold, "Upgrade", "sparkles")),
                   cell("danger", buttons(Kind::danger, "Move to Trash", "trash.fill"))},
                  28),
            cell("KitButton fill", sized(new KitButton("Scan this computer", "sparkles", Kind::primary, true), 420),
                 true),
            rowOf({cell("CheckBox off / on / mixed",
                        rowOf({new CheckBox(CheckBox::Mark::off), new CheckBox(CheckBox::Mark::on),
                               new CheckBox(CheckBox::Mark::mixed)},
                              12)),
                   cell("KitToggle on / off / disabled / small",
                        rowOf({new KitToggle(true), new KitToggle(false), disabled(new KitToggle(true)),
                               new KitToggle(true, KitToggle::Size::small)},
                              12)),
                   cell("Segmented, counts (0 shown)", new Segmented(options, QStringLiteral("safe"))),
                   cell("Segmented, selection matches none", noneSelected)},
                  28),
            cell("LinkButton: plain, accent, hovered, disabled, cut", links),
        },
        16);
}

// Builds a whole page as a screen would: a header with buttons, then tiles, two panels side by
// side and two empty states. Many of the texts are too long on purpose, so wrapping, shrinking and
// cutting can be seen together.
QWidget* screenParts()
{
    auto* tiles = new QWidget;
    auto* tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(14);
    // The meter is the free share written beside it: 182 of 494 is about 0.37.
    tileRow->addWidget(
        new StatTile("Free space", "chart.pie", Theme::green, "182 GB", "of 494 GB on Macintosh HD", 0.37, 2));
    tileRow->addWidget(new StatTile("Junk found", "sparkles", Theme::accent, "12.4 GB",
                                    "Across 18 tasks in three risk tiers; the safe part alone is most of it.",
                                    std::nullopt, 2));
    tileRow->addWidget(new StatTile("No icon, detail on one line", {}, Theme::amber, "3,204",
                                    "A long detail that is cut to a single line with an ellipsis at its end", 0.001,
                                    1));
    // Here the meter is given NaN, unlike the "Junk found" tile, which passes no value at all; the
    // two cases can be compared side by side.
    tileRow->addWidget(new StatTile("Meter at NaN", "cpu.fill", Theme::blue, "—", "Not measured", kNaN, 2));
    // Only this tile has a fixed width; the other four share what the row has left. It also leaves
    // out the meter and the last argument, so it shows their defaults.
    tileRow->addWidget(sized(new StatTile("Narrow tile with a long caption", "doc.text", Theme::pink, "1,234,567 files",
                                          "Value shrinks, then is cut"),
                             170));

    // The rules are rows of the column like the others, so the spacing must stay at 0 for them to
    // sit right between two rows. The last row has texts too long for it, beside a value.
    auto* navRows = columnOf({
        new NavRow("square.grid.2x2", Theme::accent, "Applications", "41 installed, 6 leftovers", "41.2 GB"),
        new Rule,
        hovered(new NavRow("doc.on.doc", Theme::pink, "Duplicates (hovered)", "In Downloads and Desktop", "1.2 GB")),
        new Rule,
        new NavRow("brain", Theme::violet, "A navigation row with a title long enough to be cut at its end",
                   "And a subtitle that is also far too long for the room this row has to show it", "88 MB"),
    });
    auto* navPanel
        = new LabeledPanel("Go to", "chevron.right", false, navRows, new LinkButton("Show all", "chevron.right", true));

    // The interval options have numbers as ids, where controls() uses strings. The selection is an
    // id and not a position: 3 picks "3 s", the second option.
    auto* settings = columnOf({
        new SettingRow("gearshape", Theme::accent, "Open at login", "Start Brimwick in the tray when you log in.",
                       new KitToggle(true)),
        new Rule,
        new SettingRow("waveform.path.ecg", Theme::teal, "Sample interval",
                       "How often the monitor samples the system. A longer detail wraps onto as many lines as it needs "
                       "and is never cut.",
                       new Segmented({{1, "1 s"}, {3, "3 s"}, {10, "10 s"}}, 3)),
    });
    auto* settingsPanel = new LabeledPanel("Settings, no accessory", "gearshape", false, settings);

    auto* panelsRow = new QWidget;
    auto* panelsLayout = new QHBoxLayout(panelsRow);
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    panelsLayout->setSpacing(14);
    // Equal stretch gives the two panels the same share of the width, and the alignment lets each
    // keep its own height instead of growing to match the taller one.
    panelsLayout->addWidget(navPanel, 1, Qt::AlignTop);
    panelsLayout->addWidget(settingsPanel, 1, Qt::AlignTop);

    auto* empties = new QWidget;
    auto* emptyRow = new QHBoxLayout(empties);
    emptyRow->setContentsMargins(0, 0, 0, 0);
    emptyRow->setSpacing(14);
    // The action does nothing, but it has to be given: the button appears for a title together
    // with an action, as the next panel shows by leaving the action out.
    emptyRow->addWidget(
        sized(new LabeledPanel(
                  "EmptyState with action", "doc.on.doc", true,
                  new EmptyState("doc.on.doc", "No duplicates",
                                 "Nothing in Downloads or Desktop is stored twice. Scan again after you add files.",
                                 QStringLiteral("Scan again"), [] {})),
              400, 300));
    // Has a button title but no action, so the title must not appear in the picture; if it does,
    // the empty state offers a button that could do nothing.
    emptyRow->addWidget(sized(new LabeledPanel("EmptyState, title without action", "trash.fill", true,
                                               new EmptyState("trash.fill", "Nothing to clean", "Run a scan first.",
                                                              QStringLiteral("Never shown"))),
                              400, 300));
    emptyRow->addStretch(1);

    auto* content = columnOf({tiles, panelsRow, empties}, 16);
    auto* trailing = rowOf({new KitButton("Rescan", "sparkles", KitButton::Kind::secondary),
                            new KitButton("Clean", "trash.fill", KitButton::Kind::primary)},
                           10);
    return new Page("square.grid.2x2", "Page, header, tiles and panels",
                    "A subtitle stays on one line and is cut with an ellipsis when the header is too narrow to show "
                    "all of it, like this one here that goes on and on past the buttons",
                    trailing, content);
}

// Puts a heading over a block and indents both by 24 at the sides. The window's own column has no
// side margins, so a block added without this would touch the window's edges.
QWidget* section(const QString& title, QWidget* body)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(12);
    column->addWidget(new SectionLabel(title, "square.grid.2x2"));
    column->addWidget(body);
    return box;
}

} // namespace

// Builds the gallery in one tall window, sizes it to its content and saves a picture of it without
// entering the event loop. Returns 0 when the file is written, 1 when it could not be, and 2 for
// wrong arguments.
int main(int argc, char** argv)
{
    // Comes before the check of argc, because QApplication removes the options it knows, such as
    // -platform, from the arguments; what is left must be the program and one path. It must also
    // exist before the first widget is made.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kit_gallery OUT.png\n");
        return 2;
    }
    // The theme and the animation switch are set before the pieces are built, so that they start
    // out with the right look and the single grab does not catch one halfway through a change.
    Theme::install(app);
    Kit::setAnimationsEnabled(false);

    // Declared after the application, so it is destroyed first, along with the pieces its layout
    // has made its children.
    QWidget window;
    window.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(22);
    column->addWidget(screenParts());
    column->addWidget(section("Labels", labels()));
    column->addWidget(section("Meters, charts and flow", charts()));
    column->addWidget(section("Controls", controls()));
    column->addWidget(section("Theme: palette and panels", columnOf({palette(), panels()}, 16)));
    // Takes any height left over, so the sections keep their own heights and stay at the top.
    column->addStretch(1);

    // The height of 100 is only a start. Wrapped text and flows need a width before their height
    // is known, so the window is shown at 1180 first and then given the height its layout asks for
    // at that width; heightForWidth() is -1 when the layout has no such height, and the size hint
    // is used instead.
    window.resize(1180, 100);
    window.show();
    window.resize(1180, window.heightForWidth(1180) > 0 ? window.heightForWidth(1180) : window.sizeHint().height());
    // The resize can leave layout requests waiting in the queue; they are handled here, so the
    // grab sees the final positions.
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    // The image format follows from the suffix of the path, so a path with an unknown suffix fails
    // here just as one that cannot be written does. The path is decoded from the system's local
    // encoding, in which argv arrives.
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kit_gallery: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
