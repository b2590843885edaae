/*
 * Lays out an optional symbol and a KitText in a row. The text is turned to capitals both at
 * construction and in setText, so shownText returns capitals and the spelling given is not kept.
 */
#include "ui/components/SectionLabel.h"

#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/SymbolView.h"

#include <QHBoxLayout>

namespace {

QFont captionFont()
{
    QFont font = Font::label();
    // Absolute spacing adds 0.9 pixels between letters, whatever the font size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
    return font;
}

} // namespace

SectionLabel::SectionLabel(const QString& text, const QString& icon, QWidget* parent)
    : QWidget(parent)
    // QString::toUpper maps by full Unicode rules, so "ß" becomes "SS".
    , text_(new KitText(text.toUpper(), captionFont(), Theme::textSecondary))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    // With no icon there is no symbol widget either, so the text starts at the left edge.
    if (!icon.isEmpty())
        row->addWidget(new SymbolView(icon, 12, QFont::Medium, Theme::textSecondary));
    row->addWidget(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SectionLabel::setText(const QString& text)
{
    text_->setText(text.toUpper());
}

QString SectionLabel::shownText() const
{
    return text_->text();
}

void SectionLabel::setMinimumScale(qreal scale)
{
    text_->setMinimumScale(scale);
}
