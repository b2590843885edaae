/*
 * Lays out one copy as a single wide button and mirrors the store's selection in its tick. The
 * file's path is the key both ways: a click toggles it in the store, and `refresh` looks it up
 * there. The click handler does not touch the tick itself, so the owner must call `refresh` after
 * the store changes.
 */
#include "ui/screens/duplicates/DuplicateFileRow.h"

#include "engine/clean/Engine.h"
#include "engine/common/Format.h"
#include "engine/common/PathDisplay.h"
#include "stores/DuplicatesStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ColumnWidth.h"
#include "ui/components/DateText.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/RevealButton.h"
#include "ui/components/kit/KitRows.h"
#include "ui/screens/duplicates/DuplicateFonts.h"

#include <QHBoxLayout>

DuplicateFileRow::DuplicateFileRow(DuplicatesStore& duplicates, const LargeFile& file, bool isKeeper, QWidget* parent)
    : HoverButton(parent)
    , duplicates_(duplicates)
    , file_(file)
    , check_(new CheckBox)
{
    Kit::markRow(this, file.path);
    // Parts marked this way let the mouse through, so a press on the tick or a label counts as a
    // press on the row.
    const auto passive = [](QWidget* part) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        return part;
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(10);
    row->addWidget(passive(check_));
    row->addWidget(passive(new ElidedText(Engine::displayPath(file.path), DuplicateFonts::caption(),
                                          Theme::textSecondary, Qt::ElideMiddle)));
    // `isKeeper` adds the badge and nothing else; whether the copy is ticked is up to the store.
    if (isKeeper)
        row->addWidget(passive(new Badge(QStringLiteral("newest"), Theme::green)));
    row->addSpacerItem(flexibleSpace(0, row->spacing()));
    // The date and the size keep the same room in every row of every group, so the columns line
    // up and a long path gives way instead of them.
    auto* modified = new ElidedText(DateText::dayMonthYear(file.modified.toLocalTime().date()),
                                    DuplicateFonts::caption(), Theme::textSecondary, Qt::ElideRight);
    modified->setAlignment(Qt::AlignRight);
    // The width is worked out from the font alone and not from this file's date, which makes it
    // equal in all rows.
    modified->setFixedWidth(ColumnWidth::dates(modified->font()));
    row->addWidget(passive(modified));
    auto* bytes = new ElidedText(Format::bytes(file.bytes), DuplicateFonts::caption(QFont::DemiBold),
                                 Theme::textPrimary, Qt::ElideRight);
    bytes->setAlignment(Qt::AlignRight);
    bytes->setFixedWidth(ColumnWidth::byteCounts(bytes->font()));
    row->addWidget(passive(bytes));
    // Not made passive: it needs its own clicks, which would otherwise toggle the copy.
    row->addWidget(new RevealButton(file.path));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(this, &DuplicateFileRow::clicked, this, [this] { duplicates_.toggleDup(file_.path); });
    // Gives a new row the right mark from the start.
    refresh();
}

void DuplicateFileRow::refresh()
{
    check_->setMark(duplicates_.selectedDups().contains(file_.path) ? CheckBox::Mark::on : CheckBox::Mark::off);
}

// The row has no look of its own beyond its parts.
void DuplicateFileRow::paintEvent(QPaintEvent*)
{
}
