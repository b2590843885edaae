#include "ui/Symbols.h"

#include "ui/Fonts.h"

#include <QHash>

namespace Symbols {

namespace {

struct Entry {
    const char* name;
    char16_t codepoint; // Material Icons code point; the comment names the glyph
};

// Grouped by the part of the program that first uses each name.
constexpr Entry kTable[] = {
    // Screens list
    {"square.grid.2x2", 0xe9b0}, // grid_view
    {"chart.pie", 0xe6c4}, // pie_chart
    {"sparkles", 0xe65f}, // auto_awesome
    {"doc.text", 0xe873}, // description
    {"macwindow", 0xe069}, // web_asset
    {"hammer", 0xea59}, // hardware
    {"brain", 0xea4a}, // psychology
    {"waveform.path.ecg", 0xeaa2}, // monitor_heart
    {"doc.on.doc", 0xe14d}, // content_copy
    {"gearshape", 0xe8b8}, // settings
    {"text.alignleft", 0xe236}, // format_align_left
    // Overview
    {"cpu", 0xe322}, // memory
    {"memorychip", 0xe30d}, // developer_board
    {"wifi", 0xe63e}, // wifi
    {"powerplug", 0xe63c}, // power
    {"battery.75percent", 0xe1a5}, // battery_std
    {"dot.radiowaves.left.and.right", 0xe1e2}, // wifi_tethering
    // Cleanup catalog
    {"gearshape.2.fill", 0xf10c}, // miscellaneous_services
    {"hammer.fill", 0xea59}, // hardware
    {"wrench.and.screwdriver.fill", 0xf10b}, // handyman
    {"shippingbox.fill", 0xe1a1}, // inventory_2
    {"folder.fill.badge.gearshape", 0xf1c7}, // snippet_folder
    {"cube.box.fill", 0xe9fe}, // view_in_ar
    {"mug.fill", 0xefef}, // coffee
    {"swift", 0xea0b}, // bolt
    {"arrow.down.circle.fill", 0xf181}, // arrow_circle_down
    {"trash.fill", 0xe872}, // delete
    {"globe", 0xe80b}, // public
    {"bubble.left.and.bubble.right.fill", 0xe0bf}, // forum
    {"chevron.left.forwardslash.chevron.right", 0xe86f}, // code
    {"brain.head.profile", 0xea4a}, // psychology
    {"atom", 0xea4b}, // science
    {"iphone.gen3", 0xe325}, // phone_iphone
    {"archivebox.fill", 0xe149}, // archive
    {"iphone.slash", 0xe201}, // mobile_off
    {"terminal.fill", 0xeb8e}, // terminal
    {"bird.fill", 0xe00b}, // flutter_dash
    {"cube.transparent.fill", 0xe9fe}, // view_in_ar
    {"cpu.fill", 0xe322}, // memory
    {"exclamationmark.triangle.fill", 0xe002}, // warning
    // Component kit
    {"checkmark", 0xe5ca}, // check
    {"minus", 0xe15b}, // remove
    {"chevron.right", 0xe5cc}, // chevron_right
    {"chevron.down", 0xe5cf}, // expand_more: an open row's chevron.right turned down
    // Clean screen
    {"checkmark.shield", 0xe8e8}, // verified_user
    {"eye", 0xe8f4}, // visibility
    {"exclamationmark.triangle", 0xf083}, // warning_amber
    {"bolt", 0xea0b}, // bolt
    {"arrow.counterclockwise", 0xe042}, // replay
    {"checkmark.circle.fill", 0xe86c}, // check_circle
    {"xmark", 0xe5cd}, // close
    // Main window, window controls and menu-bar panel
    {"bubbles.and.sparkles.fill", 0xe6dd}, // bubble_chart
    {"trash", 0xe92e}, // delete_outline
    {"power", 0xe8ac}, // power_settings_new
    {"plus", 0xe145}, // add
    // Disk, Large Files and Duplicates screens
    {"arrow.triangle.2.circlepath", 0xe627}, // sync
    {"arrow.clockwise", 0xe5d5}, // refresh
    {"checkmark.seal", 0xef76}, // verified
    {"magnifyingglass", 0xe8b6}, // search
    {"rectangle.split.2x2", 0xe66b}, // space_dashboard
    {"folder", 0xe2c8}, // folder_open
    {"folder.fill", 0xe2c7}, // folder
    {"doc", 0xe24d}, // insert_drive_file
    {"info.circle", 0xe88f}, // info_outline
    {"doc.on.doc.fill", 0xe173}, // file_copy
    // Monitor
    {"cpu", 0xe322}, // memory
    {"gauge.with.needle", 0xe9e4}, // speed
    {"memorychip", 0xe30d}, // developer_board
    {"internaldrive", 0xe1db}, // storage
    {"wifi", 0xe63e}, // wifi
    {"battery.100", 0xe1a4}, // battery_full
    {"battery.100.bolt", 0xe1a3}, // battery_charging_full
    {"powerplug", 0xe63c}, // power
    {"clock", 0xe8b5}, // schedule
    {"arrow.down", 0xe5db}, // arrow_downward
    {"arrow.up", 0xe5d8}, // arrow_upward
    {"terminal", 0xeb8e}, // terminal
    {"pause.fill", 0xe034}, // pause
    {"play.fill", 0xe037}, // play_arrow
    // AI screen
    {"dot.radiowaves.left.and.right", 0xe51e}, // sensors
    {"cube", 0xe9fe}, // view_in_ar
    {"text.bubble", 0xe0b7}, // chat
    {"clock.arrow.circlepath", 0xe889}, // history
    {"server.rack", 0xe875}, // dns
    {"xmark.circle.fill", 0xe5c9}, // cancel
    {"lock", 0xe897}, // lock
    {"network", 0xeb2f}, // lan
    {"arrow.up.forward.circle", 0xe89e}, // open_in_new
    {"bubble.left.and.text.bubble.right", 0xe0bf}, // forum
    {"cursorarrow.rays", 0xe762}, // ads_click
    {"face.smiling", 0xe813}, // sentiment_satisfied
    {"hand.wave", 0xe766}, // waving_hand
    {"paintbrush.pointed", 0xe3ae}, // brush
    {"photo.stack", 0xe413}, // photo_library
    {"shippingbox", 0xe1a1}, // inventory_2
    {"shippingbox.circle", 0xe179}, // inventory
    {"sparkle", 0xe65f}, // auto_awesome
    {"square.grid.3x3.square", 0xe5c3}, // apps
    {"square.stack.3d.up", 0xe53b}, // layers
    {"waveform", 0xe1b8}, // graphic_eq
    {"wind", 0xefd8}, // air
    {"lock.fill", 0xe897}, // lock
    {"app.dashed", 0xe5c3}, // apps
    // Projects screen
    {"ellipsis.circle.fill", 0xef64}, // pending
    {"arrow.up.circle", 0xf182}, // arrow_circle_up
    {"icloud.and.arrow.up", 0xe2c3}, // cloud_upload
    // Settings screen
    {"exclamationmark.bubble", 0xe87f}, // feedback
    {"switch.2", 0xe9f6}, // toggle_on
    {"menubar.rectangle", 0xe069}, // web_asset
    {"calendar.badge.clock", 0xe878}, // event
    {"lock.shield", 0xe32a}, // security
    {"arrow.up.forward.square", 0xe89e}, // open_in_new
    {"arrow.up.forward", 0xf1e1}, // north_east
    {"externaldrive.badge.icloud", 0xe864}, // backup
    {"icloud.slash", 0xe2c1}, // cloud_off
    {"checkmark.circle", 0xe92d}, // check_circle_outline
    {"xmark.circle", 0xe888}, // highlight_off
    {"minus.circle", 0xe15d}, // remove_circle_outline
    {"hand.raised", 0xe925}, // pan_tool
    {"chart.bar", 0xe26b}, // bar_chart
    {"arrow.down.circle", 0xf181}, // arrow_circle_down
    {"star", 0xe83a}, // star_border
};

const QHash<QString, QChar>& table()
{
    static const QHash<QString, QChar> map = [] {
        QHash<QString, QChar> result;
        for (const Entry& entry : kTable)
            result.insert(QString::fromLatin1(entry.name), QChar(entry.codepoint));
        return result;
    }();
    return map;
}

} // namespace

std::optional<QChar> glyph(const QString& name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

QStringList names()
{
    QStringList result;
    for (const Entry& entry : kTable)
        result.append(QString::fromLatin1(entry.name));
    return result;
}

QFont font(qreal pointSize)
{
    Fonts::registerBundled();
    QFont symbolFont(Fonts::symbolFamily());
    symbolFont.setPointSizeF(pointSize);
    return symbolFont;
}

} // namespace Symbols
