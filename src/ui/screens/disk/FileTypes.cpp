#include "ui/screens/disk/FileTypes.h"

#include "engine/Format.h"
#include "models/RawValue.h"
#include "ui/screens/disk/DiskPalette.h"
#include "ui/components/ListCard.h"
#include "ui/components/ScrollColumn.h"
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
    qint64 measured = 0;
    for (const DiskIndex::Stat& kind : index.kinds)
        measured += kind.bytes;
    const double whole = double(std::max<qint64>(1, measured));

    std::array<ShareRow*, 11> rows{};
    QList<QWidget*> order;
    for (FileGroup group : groups(index)) {
        const qint64 bytes = index.groups[toRaw(group)].bytes;
        const double fraction = double(bytes) / whole;
        ShareRow* row = rows_[toRaw(group)];
        if (row)
            row->setShare(FileGroups::color(group), FileGroups::title(group), detail(index, group), bytes, fraction);
        else
            row = new ShareRow(FileGroups::color(group), FileGroups::title(group), detail(index, group), bytes,
                               fraction);
        rows[toRaw(group)] = row;
        order.append(row);
    }
    list_->setRows(order);
    rows_ = rows;
}

QList<FileGroup> FileTypes::groups(const DiskIndex& index)
{
    QList<FileGroup> result;
    for (FileGroup group : FileGroups::allCases) {
        if (index.groups[toRaw(group)].bytes > 0)
            result.append(group);
    }
    std::stable_sort(result.begin(), result.end(), [&](FileGroup a, FileGroup b) {
        return index.groups[toRaw(a)].bytes > index.groups[toRaw(b)].bytes;
    });
    return result;
}

QString FileTypes::detail(const DiskIndex& index, FileGroup group)
{
    QStringList parts;
    for (const DiskIndex::ExtensionStat& extension : index.topExtensions(group, 4))
        parts.append(QStringLiteral(".") + extension.name + QStringLiteral(" ") + Format::bytes(extension.stat.bytes));
    QString line = Format::count(index.groups[toRaw(group)].files) + QStringLiteral(" files");
    if (!parts.isEmpty())
        line += QStringLiteral(" \u00B7 ") + parts.join(QStringLiteral(" \u00B7 "));
    return line;
}
