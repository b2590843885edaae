/*
 * Assembles a screen from a header row and a content widget in one padded column. Page builds its
 * own PageHeader and hands it out through header(), which is how title and subtitle are changed
 * later. Child widgets are created without a parent and get one when their layout is attached to
 * the header or page.
 */
#include "ui/components/Page.h"

#include "ui/Theme.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/kit/KitLayout.h"
#include "ui/components/kit/KitRows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderSpacing = 14;
constexpr int kMinimumGap = 12;

} // namespace

PageHeader::PageHeader(const QString& icon, const QString& title, const QString& subtitle, QWidget* trailing,
                       QWidget* parent)
    : QWidget(parent)
    , title_(new KitText(title, Font::system(21, QFont::ExtraBold, true), Theme::textPrimary))
    , subtitle_(new KitText(subtitle, Font::system(13), Theme::textSecondary))
{
    title_->setWrapping();
    Kit::markRestingPlace(title_, Kit::RestingPlace::title);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kHeaderSpacing);
    row->addWidget(new IconTile(icon, Theme::accent, 44));
    // The stretch gives the texts all spare width, which pushes a trailing widget to the right
    // edge.
    row->addLayout(texts, 1);
    // The spacer of 12 + 14 comes on top of the row's own spacing of 14, so texts and trailing
    // widget stay at least 40 apart. Without a trailing widget the texts reach the edge.
    if (trailing) {
        // The gap before the trailing widget is the flexible space plus the row spacing
        // on its far side.
        row->addSpacing(kMinimumGap + kHeaderSpacing);
        row->addWidget(trailing);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PageHeader::setTitle(const QString& title)
{
    title_->setText(title);
}

void PageHeader::setSubtitle(const QString& subtitle)
{
    subtitle_->setText(subtitle);
}

Page::Page(const QString& icon, const QString& title, const QString& subtitle, QWidget* trailing, QWidget* content,
           QWidget* parent)
    : QWidget(parent)
    , header_(new PageHeader(icon, title, subtitle, trailing))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    // The header goes in before the content, since the column stacks in the order of adding.
    column->addWidget(header_);
    Kit::addTopAligned(column, content);
}
