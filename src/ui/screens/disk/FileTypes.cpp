/*
 * Lists the file-type groups that hold bytes, each with its part of all measured bytes. Each
 * setIndex call recomputes the figures, updates the rows already listed and creates those that are
 * missing.
 */
#include "ui/screens/disk/FileTypes.h"

#include "models/RawValue.h"
#include "ui/components/ListCard.h"
#include "ui/components/ScrollColumn.h"
#include "ui/screens/disk/DiskDisplay.h"
#include "ui/components/DiskPalette.h"
#include "ui/screens/disk/ShareRow.h"

#include <QVBoxLayout>

#include <algorithm>

FileTypes::FileTypes(QWidget* parent)
    : QWidget(parent)
    , list_(new ScrollColumn)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListCard::make(ListCard::captionHeader(QStringLiteral("By file type")), list_));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FileTypes::setIndex(const DiskIndex& index)
{
    // The whole is the sum over the kinds, not the used space of the disk, and at least 1 so that
    // an empty index cannot divide by 0. With 200 bytes measured, a group of 50 gets 0.25.
    qint64 measured = 0;
    for (const DiskIndex::Stat& kind : index.kinds)
        measured += kind.bytes;
    const double whole = double(std::max<qint64>(1, measured));

    // Starts with null pointers and is indexed by the group's raw value, which must stay below 11.
    // A group without bytes stays null, so it gets a new row if it returns.
    std::array<ShareRow*, 11> rows {};
    QList<QWidget*> order;
    for (FileGroup group : DiskDisplay::fileTypeGroups(index)) {
        const qint64 bytes = index.groups[toRaw(group)].bytes;
        const double fraction = double(bytes) / whole;
        ShareRow* row = rows_[toRaw(group)];
        const QString detail = DiskDisplay::fileTypeDetail(index, group);
        if (row)
            row->setShare(FileGroups::color(group), FileGroups::title(group), detail, bytes, fraction);
        else
            row = new ShareRow(FileGroups::color(group), FileGroups::title(group), detail, bytes, fraction);
        rows[toRaw(group)] = row;
        order.append(row);
    }
    list_->setRows(order);
    rows_ = rows;
}
