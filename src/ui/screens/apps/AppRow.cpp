/*
 * Lays out one application's row from left to right: lock or tick box, icon, name above detail,
 * date and size. All of it but the tick is fixed at construction from the row's own copy of the
 * application, so changed data needs a new row. A click toggles the path in the store and does not
 * touch the box; the mark moves when refresh() reads the selection back.
 */
#include "ui/screens/apps/AppRow.h"

#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "stores/AppsStore.h"
#include "ui/Theme.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ContextMenu.h"
#include "ui/components/DateText.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/RevealButton.h"
#include "ui/components/SymbolView.h"
#include "ui/components/AppIcon.h"
#include "ui/screens/apps/AppsDisplay.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The fixed width keeps the column straight from row to row, whatever the length of the text.
ElidedText* cell(const QString& text, const QFont& font, const QColor& color, int width)
{
    auto* shown = new ElidedText(text, font, color, Qt::ElideRight);
    shown->setAlignment(Qt::AlignRight);
    shown->setFixedWidth(width);
    return shown;
}

} // namespace

AppRow::AppRow(AppsStore& store, const AppInfo& app, QWidget* parent)
    : ListRow(height, parent)
    , store_(store)
    , app_(app)
{
    if (app.isProtected()) {
        // Not passive: the lock carries the reason as its help text.
        auto* lock = new SymbolView(QStringLiteral("lock.fill"), 10.5, QFont::DemiBold, Theme::textTertiary, 18);
        lock->setFixedSize(18, 18);
        lock->setToolTip(AppsDisplay::lockHelp(app));
        row()->addWidget(lock);
    } else {
        // Made for unprotected applications only; check_ stays null beside a lock, which is why
        // refresh() tests it.
        check_ = new CheckBox;
        addPassive(check_);
    }
    addPassive(new AppIcon(app.path));

    auto* texts = new QWidget;
    auto* lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addStretch(1);
    lines->addWidget(new ElidedText(app.name, Font::system(14.5, QFont::Medium), Theme::textPrimary, Qt::ElideRight));
    lines->addWidget(
        new ElidedText(AppsDisplay::appDetail(app), Font::system(12.5), Theme::textSecondary, Qt::ElideMiddle));
    lines->addStretch(1);
    // Ignoring the width hint keeps a long name or identifier from widening the row; the texts
    // take the space left over and are elided to it.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addPassive(texts, 1);
    row()->addSpacerItem(flexibleSpace(12, row()->spacing()));
    // The date is the user's local day: a change at 23:30 UTC shows as the next day at UTC+2.
    // Without a date the cell stays empty but keeps its width.
    const QString updated = app.updated ? DateText::dayMonthYear(app.updated->toLocalTime().date()) : QString();
    addPassive(cell(updated, Font::system(13), Theme::textSecondary, 120));
    addPassive(cell(Format::bytes(app.bytes), Font::system(14.5, QFont::DemiBold), Theme::textPrimary, 96));

    // A protected row gets no click handler, so it cannot enter the selection from here.
    if (!app.isProtected())
        connect(this, &AppRow::clicked, this, [this] { store_.toggleApp(app_.path); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ContextMenu::popUp(this, at, [this](QMenu& menu) { fillMenu(menu); }); });
    refresh();
}

void AppRow::refresh()
{
    if (check_)
        check_->setMark(store_.selectedApps().contains(app_.path) ? CheckBox::Mark::on : CheckBox::Mark::off);
}

void AppRow::fillMenu(QMenu& menu)
{
    menu.addAction(QStringLiteral("Show in ") + Platform::PlatformTerms::fileManager(), this,
                   [this] { revealFiles({app_.path}, this); });
    if (!app_.libraryPaths.isEmpty())
        menu.addAction(QStringLiteral("Show its files in ~/Library"), this,
                       [this] { revealFiles(app_.libraryPaths, this); });
}
