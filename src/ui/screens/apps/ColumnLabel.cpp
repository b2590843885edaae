/*
 * Builds the caption once, in the constructor: the text is upper-cased before it is laid out, and
 * a single stretch pushes it to the right edge or, for other alignments, the left.
 */
#include "ui/screens/apps/ColumnLabel.h"

#include "ui/Theme.h"
#include "ui/components/KitText.h"

#include <QHBoxLayout>

ColumnLabel::ColumnLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
{
    QFont font = Font::label();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
    auto* caption = new KitText(text.toUpper(), font, Theme::textTertiary);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (alignment & Qt::AlignRight)
        row->addStretch(1);
    row->addWidget(caption);
    if (!(alignment & Qt::AlignRight))
        row->addStretch(1);
}
