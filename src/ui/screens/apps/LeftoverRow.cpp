/*
 * Shows one leftover as a row and keeps no tick of its own. A click only asks the store to toggle
 * the leftover; the box changes when refresh() next reads the store's selection. The row holds its
 * own copy of the leftover, which the click, the menu and the detail text all use.
 */
#include "ui/screens/apps/LeftoverRow.h"

#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "stores/AppsStore.h"
#include "ui/Theme.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ContextMenu.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/RevealButton.h"
#include "ui/screens/apps/AppsDisplay.h"

#include <QHBoxLayout>
#include <QMenu>

LeftoverRow::LeftoverRow(AppsStore& store, const AppLeftover& leftover, QWidget* parent)
    : ListRow(height, parent)
    , store_(store)
    , leftover_(leftover)
    , check_(new CheckBox)
    , detail_(new ElidedText({}, Font::system(12.5), Theme::textSecondary, Qt::ElideMiddle))
{
    addPassive(check_);
    auto* name = new ElidedText(leftover.name, Font::system(14.5, QFont::Medium), Theme::textPrimary, Qt::ElideRight);
    // The name keeps its room before the detail gives up any.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Ignored drops the detail's width hint, so a long text is elided in the middle instead of
    // widening the row.
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addPassive(name);
    addPassive(detail_, 1);
    row()->addSpacerItem(flexibleSpace(12, row()->spacing()));
    auto* bytes = new ElidedText(Format::bytes(leftover.bytes), Font::system(14.5, QFont::DemiBold), Theme::textPrimary,
                                 Qt::ElideNone);
    bytes->setAlignment(Qt::AlignRight);
    // The minimum is taken from the finished text, so a narrow row squeezes the name and detail
    // but not the size.
    bytes->setMinimumWidth(bytes->sizeHint().width());
    addPassive(bytes);

    connect(this, &LeftoverRow::clicked, this, [this] { store_.toggleLeftover(leftover_); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ContextMenu::popUp(this, at, [this](QMenu& menu) { fillMenu(menu); }); });
    refresh();
}

void LeftoverRow::fillMenu(QMenu& menu)
{
    // With the row as context object, the action's connection ends when the row is destroyed.
    menu.addAction(QStringLiteral("Show in ") + Platform::PlatformTerms::fileManager(), this,
                   [this] { revealFiles(leftover_.paths, this); });
}

void LeftoverRow::refresh()
{
    check_->setMark(store_.selectedLeftovers().contains(leftover_.id()) ? CheckBox::Mark::on : CheckBox::Mark::off);
    detail_->setText(AppsDisplay::leftoverDetail(leftover_));
}
