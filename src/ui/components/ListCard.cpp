/*
 * Stacks widgets without gaps inside a Panel, and builds a caption row that can serve as the top
 * one.
 */
#include "ui/components/ListCard.h"

#include "ui/Theme.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/SectionLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ListCard {

// A null header or footer also leaves out its rule; list is added unchecked. The layouts adopt the
// widgets passed in, but the card is returned without a parent, so the caller has to place it.
QWidget* make(QWidget* header, QWidget* list, QWidget* footer)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (header) {
        column->addWidget(header);
        column->addWidget(new Rule);
    }
    column->addWidget(list, 1);
    if (footer) {
        column->addWidget(new Rule);
        column->addWidget(footer);
    }
    auto* card = new Panel(12, Theme::panel, body);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return card;
}

QWidget* captionHeader(const QString& caption)
{
    auto* header = new QWidget;
    header->setFixedHeight(44);
    auto* row = new QHBoxLayout(header);
    // The same side margins as in ListRow, so the caption lines up with full-width rows below it.
    row->setContentsMargins(18, 0, 18, 0);
    row->addWidget(new SectionLabel(caption));
    row->addStretch(1);
    return header;
}

} // namespace ListCard
