/*
 * Builds one list row from left to right: icon, name, stretch, reveal button, file count, meter,
 * bytes and chevron. Folders and files share this order and differ in icon, count and chevron
 * colour. The row is complete once constructed; a click then hands its own copy of the node to the
 * given action.
 */
#include "ui/screens/disk/FolderRow.h"

#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/Meter.h"
#include "ui/components/RevealButton.h"
#include "ui/components/SymbolView.h"

#include <QHBoxLayout>

#include <algorithm>

FolderRow::FolderRow(const FolderNode& node, qint64 largest, std::function<void(const FolderNode&)> open,
                     QWidget* parent)
    : ListRow(44, parent)
    , node_(node)
{
    const bool folder = node.isDirectory;
    addPassive(new SymbolView(folder ? QStringLiteral("folder.fill") : QStringLiteral("doc"), 15, QFont::Normal,
                              folder ? Theme::accent : Theme::textSecondary, 22));
    addPassive(new ElidedText(node.name, Font::system(14.5, QFont::Medium), Theme::textPrimary, Qt::ElideMiddle));
    row()->addSpacerItem(flexibleSpace(8, row()->spacing()));

    auto* reveal = new RevealButton(node.path);
    row()->addWidget(reveal);
    setHoverOnly(reveal);

    // A file has no count. The columns to the right have fixed widths and stand after the stretch,
    // so leaving the label out does not move them.
    if (folder) {
        auto* files = new ElidedText(Format::counted(node.files, QStringLiteral("file")), Font::system(12.5),
                                     Theme::textSecondary, Qt::ElideRight);
        files->setAlignment(Qt::AlignRight);
        files->setFixedWidth(110);
        addPassive(files);
    }
    // `largest` is raised to at least 1, so a level of empty files divides 0 by 1 and not by 0;
    // 250 bytes against a largest of 1000 fill a quarter.
    auto* meter = new Meter(double(node.bytes) / double(std::max<qint64>(1, largest)), Theme::accent, 4);
    meter->setFixedWidth(150);
    addPassive(meter);
    auto* bytes = new ElidedText(Format::bytes(node.bytes), Font::system(14.5, QFont::DemiBold), Theme::textPrimary,
                                 Qt::ElideRight);
    bytes->setAlignment(Qt::AlignRight);
    bytes->setFixedWidth(92);
    addPassive(bytes);
    // A file keeps the chevron's place, so its figures line up with the folders'.
    addPassive(new SymbolView(QStringLiteral("chevron.right"), 11, QFont::DemiBold,
                              folder ? Theme::textTertiary : Qt::transparent));

    // The closure keeps the action and reads `node_`, since the constructor's `node` is a
    // reference that may be gone by the time of a click.
    connect(this, &FolderRow::clicked, this, [this, open = std::move(open)] { open(node_); });
}
