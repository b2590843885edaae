/*
 * Gathers the colour pairs in which the app shows text and checks each for contrast. The add
 * functions ask the components for the looks they paint with, lay translucent fills over their
 * surfaces and append to one list, which the first test walks. The second test compares shaded
 * colours with the theme colours they come from, so contrast is not bought by drifting to another
 * hue.
 */
#include "engine/disk/DiskKind.h"
#include "ui/Contrast.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/DiskPalette.h"
#include "ui/components/KitButton.h"
#include "ui/components/Segmented.h"
#include "ui/screens/disk/DiskDisplay.h"
#include "ui/screens/log/LogDisplay.h"
#include "ui/screens/monitor/MonitorDisplay.h"
#include "ui/shell/TabButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One text as the app draws it: its colour, translucent or not, and the opaque colour of what
// lies beneath it, translucent fills already laid over their surface.
struct Pair {
    std::string what;
    QColor text;
    QColor background;
};

struct Named {
    std::string name;
    QColor color;
};

// A row of a list under the pointer: the panel, lit by the rows' hover tint.
QColor litRow()
{
    // White at 3% opacity laid over the panel gives an opaque colour, which can then serve as a
    // background like the other surfaces.
    return Contrast::over(QColor::fromRgbF(1, 1, 1, 0.03f), Theme::panel);
}

const std::vector<Named>& surfaces()
{
    // Built on the first call rather than at program start, so it does not depend on the order in
    // which globals of other source files are set up.
    static const std::vector<Named> all {{"window", Theme::bg},
                                         {"top bar", Theme::bar},
                                         {"panel", Theme::panel},
                                         {"raised", Theme::raised},
                                         {"lit row", litRow()}};
    return all;
}

// The palette's hues, each of which a badge, a tile or a symbol may take.
const std::vector<Named>& hues()
{
    static const std::vector<Named> all {
        {"accent", Theme::accent}, {"magenta", Theme::magenta}, {"gold", Theme::gold}, {"green", Theme::green},
        {"amber", Theme::amber},   {"red", Theme::red},         {"blue", Theme::blue}, {"violet", Theme::violet},
        {"pink", Theme::pink},     {"teal", Theme::teal},       {"gray", Theme::gray},
    };
    return all;
}

void addPlainText(std::vector<Pair>& pairs)
{
    // These go in as they are, translucent or not: the test lays each text over its background
    // before measuring.
    const std::vector<Named> texts {
        {"textPrimary", Theme::textPrimary},
        {"textSecondary", Theme::textSecondary},
        {"textTertiary", Theme::textTertiary},
    };
    for (const Named& text : texts) {
        for (const Named& surface : surfaces())
            pairs.push_back({text.name + " on " + surface.name, text.color, surface.color});
    }
}

void addButtons(std::vector<Pair>& pairs)
{
    const std::vector<std::pair<std::string, KitButton::Kind>> kinds {{"primary", KitButton::Kind::primary},
                                                                      {"secondary", KitButton::Kind::secondary},
                                                                      {"gold", KitButton::Kind::gold},
                                                                      {"danger", KitButton::Kind::danger}};
    for (const auto& [name, kind] : kinds) {
        for (bool hovering : {false, true}) {
            // The look depends on both the kind and the pointer, so each kind is taken twice. Its
            // fill is laid over the window and the panel in turn, as a translucent fill shows
            // differently on each: four kinds, two states and two surfaces give 16 pairs.
            const KitButton::Look look = KitButton::look(kind, hovering);
            for (const Named& surface : {Named {"window", Theme::bg}, Named {"panel", Theme::panel}}) {
                pairs.push_back({name + (hovering ? " button hovered on " : " button on ") + surface.name, look.content,
                                 Contrast::over(look.fill, surface.color)});
            }
        }
    }
    // This fill is used as the background directly, without a surface beneath it, so it has to be
    // opaque.
    pairs.push_back({"white on the accent fill of selections", Theme::textPrimary, Theme::accentFill()});
}

void addBadges(std::vector<Pair>& pairs)
{
    // A copy, so that the health colours can be appended without changing the shared list. With 11
    // hues and 3 health colours on 5 surfaces this adds 70 pairs.
    std::vector<Named> colors = hues();
    for (MonitorStore::Health health :
         {MonitorStore::Health::good, MonitorStore::Health::fair, MonitorStore::Health::poor})
        colors.push_back(
            {"health " + MonitorDisplay::healthText(health).toStdString(), MonitorDisplay::healthColor(health)});
    for (const Named& color : colors) {
        const Badge::Look look = Badge::look(color.color);
        for (const Named& surface : surfaces())
            pairs.push_back(
                {color.name + " badge on " + surface.name, look.text, Contrast::over(look.capsule, surface.color)});
    }
}

void addSegmented(std::vector<Pair>& pairs)
{
    // 0 and 1 are the ends of the selection's range. The middle is checked too, since label and
    // highlight may both change on the way and could pass at the ends yet come too close halfway.
    for (qreal level : {0.0, 0.5, 1.0}) {
        const Segmented::OptionLook look = Segmented::optionLook(level);
        // The layers go on from the bottom up: the highlight over the track, then, for the count,
        // its capsule over that result. Another order would give a colour that is never on screen.
        const QColor option = Contrast::over(look.highlight, Segmented::track());
        const std::string selected = " option selected " + std::to_string(level);
        pairs.push_back({"label of an" + selected, look.label, option});
        pairs.push_back({"count of an" + selected, look.label, Contrast::over(look.countCapsule, option)});
    }
}

void addTabs(std::vector<Pair>& pairs)
{
    for (bool hovering : {false, true}) {
        const std::string pointer = hovering ? ", hovered" : "";
        // Only the selected tab has the highlight beneath its text; the other one is measured
        // against the bare bar.
        pairs.push_back({"on tab" + pointer, TabButton::contentColor(true, hovering),
                         Contrast::over(TabButton::highlight(), Theme::bar)});
        pairs.push_back({"off tab" + pointer, TabButton::contentColor(false, hovering), Theme::bar});
    }
}

void addTreemap(std::vector<Pair>& pairs)
{
    std::vector<Named> colors;
    for (DiskKind kind : DiskKinds::allCases)
        colors.push_back({"kind " + DiskKinds::title(kind).toStdString(), DiskKinds::color(kind)});
    for (FileGroup group : FileGroups::allCases)
        colors.push_back({"group " + FileGroups::title(group).toStdString(), FileGroups::color(group)});
    // Palette entries have no title, so their index names them in a failure message.
    for (std::size_t i = 0; i < DiskDisplay::treemapPalette().size(); ++i)
        colors.push_back({"tile " + std::to_string(i), DiskDisplay::treemapPalette()[i]});
    for (const Named& color : colors) {
        for (bool isDirectory : {true, false}) {
            // The fill is worked out from the colour and from whether the tile is a folder, so
            // both kinds are taken. Name and size have colours of their own and are measured
            // against the same fill, which makes four pairs for each colour.
            const DiskDisplay::TileLook look = DiskDisplay::tileLook(color.color, isDirectory);
            const std::string tile = (isDirectory ? " on a folder tile of " : " on a file tile of ") + color.name;
            pairs.push_back({"name" + tile, look.name, look.fill});
            pairs.push_back({"size" + tile, look.size, look.fill});
        }
    }
}

void addLog(std::vector<Pair>& pairs)
{
    // The selection's fill is laid over the panel once, as it is the same for both lines below.
    const QColor selection = Contrast::over(LogDisplay::selectionFill(), Theme::panel);
    // One line that opens with a dash and one that does not, as the colour is chosen from the
    // line's text. Each is checked plain on the panel and again in its selected colour on the
    // selection.
    for (const QString& line : {QStringLiteral("\u2014 Scan started"), QStringLiteral("Measured ~/Downloads")}) {
        pairs.push_back({"log line " + line.toStdString(), LogDisplay::colorOf(line), Theme::panel});
        pairs.push_back({"selected log line " + line.toStdString(), LogDisplay::selectedColorOf(line), selection});
    }
}

std::vector<Pair> pairs()
{
    // A new group of texts is checked only once its add function is called here.
    std::vector<Pair> all;
    addPlainText(all);
    addButtons(all);
    addBadges(all);
    addSegmented(all);
    addTabs(all);
    addTreemap(all);
    addLog(all);
    return all;
}

} // namespace

// Every text the app draws on a fill or a surface stands out from it by WCAG's 4.5:1 for body
// text; none is large enough for the lower ratio of large text.
TEST(TextContrast, EveryTextReadsOnWhatItIsDrawnOn)
{
    for (const Pair& pair : pairs()) {
        // Translucent text is flattened first, so the ratio compares the colour the eye gets with
        // what is around it. For opaque text this changes nothing.
        const QColor seen = Contrast::over(pair.text, pair.background);
        EXPECT_GE(Contrast::ratio(seen, pair.background), Contrast::minimum)
            << pair.what << ": " << pair.text.name(QColor::HexArgb).toStdString() << " on "
            << pair.background.name().toStdString();
    }
}

// Where a colour had to change to be read, it stays the colour it was meant to be: a shade of
// the same hue, not another colour.
TEST(TextContrast, ShadedColoursKeepTheirHue)
{
    struct Case {
        std::string what;
        QColor shaded;
        QColor meant;
    };
    std::vector<Case> cases {
        {"accent fill", Theme::accentFill(), Theme::accent},
        {"primary button", KitButton::look(KitButton::Kind::primary, false).fill, Theme::accent},
        {"danger button", KitButton::look(KitButton::Kind::danger, false).fill, Theme::red},
        {"on tab", TabButton::contentColor(true, false), Theme::accent},
        {"selected log banner", LogDisplay::selectedColorOf(QStringLiteral("\u2014 Scan started")), Theme::accent},
    };
    for (const Named& hue : hues()) {
        // A translucent hue is skipped: what shows of it is a mix with the surface beneath, so its
        // own hue is no fair measure.
        if (hue.color.alpha() == 255)
            cases.push_back({hue.name + " badge", Badge::look(hue.color).text, hue.color});
    }
    // Hues run from 0 to 1 around the colour circle, so 0.01 allows 3.6 degrees, room for the
    // rounding of 8-bit channels.
    for (const Case& c : cases)
        EXPECT_NEAR(c.shaded.hsvHueF(), c.meant.hsvHueF(), 0.01) << c.what;
}
