/*
 * Builds a card from one group: a header with the name and the waste, then a row per file in the
 * group's order. The card keeps no copy of the group, so a changed group needs a new card. Ticks
 * are the exception: `refresh` passes the call on to the rows, which read them from the store.
 */
#include "ui/screens/duplicates/DuplicateGroupCard.h"

#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/SymbolView.h"
#include "ui/screens/duplicates/DuplicateFileRow.h"
#include "ui/screens/duplicates/DuplicateFonts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

DuplicateGroupCard::DuplicateGroupCard(DuplicatesStore& duplicates, const DuplicateGroup& group, QWidget* parent)
    : QWidget(parent)
{
    // The first copy's file name stands for the whole group: `/a/photo.jpg` gives `photo.jpg`. An
    // empty group gets an empty name, since `first()` needs an element.
    const QString name = group.files.isEmpty() ? QString() : QFileInfo(group.files.first().path).fileName();
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolView(QStringLiteral("doc.on.doc.fill"), 13, QFont::Normal, Theme::accent));
    header->addWidget(new ElidedText(name, DuplicateFonts::headline(), Theme::textPrimary, Qt::ElideRight));
    header->addSpacerItem(flexibleSpace(0, header->spacing()));
    // What the copies waste is the point of the card: the name gives way, never this.
    auto* wasted = new ElidedText(QString::number(group.files.size()) + QStringLiteral(" copies \u00B7 ")
                                      + Format::bytes(group.wastedBytes()) + QStringLiteral(" wasted"),
                                  DuplicateFonts::caption(QFont::DemiBold), Theme::amber, Qt::ElideRight);
    wasted->setFixedWidth(wasted->sizeHint().width());
    header->addWidget(wasted);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 13, 18, 13);
    column->setSpacing(8);
    column->addLayout(header);
    for (qsizetype i = 0; i < group.files.size(); ++i) {
        // Place 0 alone is marked as the keeper, so the group must arrive with that copy first.
        auto* row = new DuplicateFileRow(duplicates, group.files[i], i == 0);
        // The layout makes the card own the row; `rows_` just points to it for `refresh`.
        rows_.append(row);
        column->addWidget(row);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DuplicateGroupCard::refresh()
{
    for (DuplicateFileRow* row : std::as_const(rows_))
        row->refresh();
}
