/*
 * Builds the row from left to right: tick, file name, folder, then a flexible space that pushes
 * the reveal button, date and size to the right edge. A click changes only the store's selection.
 * The tick is drawn from that selection by refresh, which the constructor runs once and
 * LargeFilesView runs again when the store reports a change.
 */
#include "ui/screens/largefiles/LargeFileRow.h"

#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/CheckBox.h"
#include "ui/components/DateText.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/RevealButton.h"
#include "ui/components/kit/KitRows.h"

#include <QFileInfo>
#include <QHBoxLayout>

LargeFileRow::LargeFileRow(DiskStore& disk, const LargeFile& file, QWidget* parent)
    : ListRow(50, parent)
    , disk_(disk)
    , file_(file)
    , check_(new CheckBox)
{
    Kit::markRow(this, file.path);
    const QFileInfo info(file.path);
    addPassive(check_);
    addPassive(new ElidedText(info.fileName(), Font::system(14.5, QFont::Medium), Theme::textPrimary, Qt::ElideRight));
    addPassive(
        new ElidedText(Engine::displayPath(info.path()), Font::system(12.5), Theme::textSecondary, Qt::ElideMiddle));
    row()->addSpacerItem(flexibleSpace(8, row()->spacing()));

    auto* reveal = new RevealButton(file.path);
    row()->addWidget(reveal);
    setHoverOnly(reveal);

    auto* modified = new ElidedText(DateText::dayMonthYear(file.modified.toLocalTime().date()), Font::system(13),
                                    Theme::textSecondary, Qt::ElideRight);
    modified->setAlignment(Qt::AlignRight);
    // This width and the 90 of the size column match the headings built in
    // LargeFilesView::makeList; change them together or the columns no longer line up.
    modified->setFixedWidth(110);
    addPassive(modified);
    auto* bytes
        = new ElidedText(Format::bytes(file.bytes), Font::system(14.5, QFont::Bold), Theme::amber, Qt::ElideRight);
    bytes->setAlignment(Qt::AlignRight);
    bytes->setFixedWidth(90);
    addPassive(bytes);

    // Uses the row's own copy of the file, since the constructor's reference may not outlive the
    // call.
    connect(this, &LargeFileRow::clicked, this, [this] { disk_.toggleFile(file_.path); });
    refresh();
}

void LargeFileRow::refresh()
{
    check_->setMark(disk_.selectedFiles().contains(file_.path) ? CheckBox::Mark::on : CheckBox::Mark::off);
}
