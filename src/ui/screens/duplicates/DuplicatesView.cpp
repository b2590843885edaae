/*
 * Shows the duplicates store and sends the user's clicks back to it. The buttons start work in the
 * store, whose `changed` signal runs `refresh`; that reads the state anew and picks the empty
 * panel or the list. Cards are rebuilt when the groups differ, while ticks are brought up to date
 * on the existing cards. An announcer listens to the same signal and has words for searches and
 * moves to the Trash.
 */
#include "ui/screens/duplicates/DuplicatesView.h"

#include "app/AppState.h"
#include "stores/DuplicatesStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/ListCard.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/ScrollColumn.h"
#include "ui/screens/duplicates/DuplicateGroupCard.h"
#include "ui/screens/duplicates/DuplicatesDisplay.h"

#include <QHBoxLayout>
#include <QStackedWidget>

namespace {

const QString kEmptyMessage
    = QStringLiteral("Files are matched by content, not by name. The newest copy is kept by default.");

// What a card shows of its group, so a group whose files changed gets a new card.
QString cardKey(const DuplicateGroup& group)
{
    // Holds the id and the paths in order, so a removed copy or a new order changes the key. Ticks
    // are not part of it and leave the card standing.
    QStringList parts {group.id};
    for (const LargeFile& file : group.files)
        parts.append(file.path);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

DuplicatesView::DuplicatesView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , duplicates_(state.duplicates())
{
    // All parts must exist before the first `refresh` below, which uses the page, header controls,
    // panels and footer without a null test. The two make functions set those members as they
    // build.
    empty_ = new Panel(12, Theme::panel);
    listPanel_ = makeList();
    body_ = ScreenFrame::body({empty_, listPanel_});

    page_ = new Page(QStringLiteral("doc.on.doc"), QStringLiteral("Duplicates"), {}, makeHeaderControls(), body_);
    ScreenFrame::fill(this, page_);

    connect(&duplicates_, &DuplicatesStore::changed, this, &DuplicatesView::refresh);
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    // The words come from a lambda, so they describe the store's result when called and not as it
    // stands now.
    announcer->add([this] { return duplicates_.dupScanning(); },
                   [this] { return DuplicatesDisplay::scanFinished(duplicates_.dupGroups()); });
    announcer->add([this] { return duplicates_.dupTrashing(); },
                   [this] {
                       const DuplicatesStore::TrashResult& moved = duplicates_.lastDupTrash();
                       return DuplicatesDisplay::movedText(moved.moved, moved.bytes, moved.failed);
                   });
    // Qt runs slots in the order they were connected, so `refresh` has updated the screen before
    // the announcer follows the change.
    connect(&duplicates_, &DuplicatesStore::changed, announcer, &ResultAnnouncer::follow);
}

QWidget* DuplicatesView::makeHeaderControls()
{
    busy_ = new BusyLabel(QStringLiteral("Comparing files\u2026"));
    scan_ = new RunButton(QStringLiteral("Find duplicates"), QStringLiteral("Scan again"),
                          QStringLiteral("arrow.clockwise"));
    connect(scan_, &RunButton::clicked, this, [this] { duplicates_.scanDuplicates(); });
    return headerControls({busy_, scan_});
}

QWidget* DuplicatesView::makeList()
{
    list_ = new ScrollColumn;
    footer_ = new KitText({}, Font::system(13), Theme::textSecondary);
    trash_ = new KitButton(QStringLiteral("Move to Trash"), QStringLiteral("trash"), KitButton::Kind::primary);
    connect(trash_, &KitButton::clicked, this, [this] { duplicates_.trashSelectedDups(); });

    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 14, 14, 14);
    footerRow->setSpacing(14);
    // The text takes the spare width, which keeps the button at the right edge.
    footerRow->addWidget(footer_, 1);
    footerRow->addWidget(trash_);

    return ListCard::make(nullptr, list_, footer);
}

void DuplicatesView::refresh()
{
    const QList<DuplicateGroup>& groups = duplicates_.dupGroups();
    const bool scanning = duplicates_.dupScanning();
    const bool scanned = duplicates_.dupScanned();

    page_->header()->setSubtitle(DuplicatesDisplay::subtitle(scanned, groups));
    busy_->setVisible(scanning);
    scan_->setState(scanned, scanning);

    if (groups.isEmpty()) {
        const DuplicatesDisplay::EmptyLook look = DuplicatesDisplay::emptyLook(scanning, scanned);
        // The store can change without changing this look, so a new EmptyState is made just when
        // the icon or title differs.
        if (look != emptyShown_) {
            emptyShown_ = look;
            empty_->setContent(new EmptyState(look.icon, look.title, kEmptyMessage));
        }
        body_->setCurrentWidget(empty_);
        // The list keeps its cards and keys behind the empty panel. If the same groups come back,
        // `listed_` still matches and the cards are used again.
        return;
    }
    body_->setCurrentWidget(listPanel_);

    QStringList keys;
    for (const DuplicateGroup& group : groups)
        keys.append(cardKey(group));
    // Ticking a copy changes no key, so the cards stay and just their ticks are refreshed below. A
    // group that loses one file gets another key, and the whole list is rebuilt.
    if (keys != listed_) {
        QList<QWidget*> cards;
        // Refilled together with the list's rows, so the refresh loop below reaches the new cards
        // and none of the replaced ones.
        cards_.clear();
        for (const DuplicateGroup& group : groups) {
            auto* card = new DuplicateGroupCard(duplicates_, group);
            cards_.append(card);
            cards.append(card);
        }
        list_->setRows(cards);
        listed_ = keys;
    }
    for (DuplicateGroupCard* card : std::as_const(cards_))
        card->refresh();

    const qsizetype ticked = duplicates_.selectedDups().size();
    footer_->setText(DuplicatesDisplay::footerText(ticked, duplicates_.selectedDupBytes()));
    // With nothing ticked there is nothing to move, so the button is off.
    trash_->setEnabled(ticked > 0);
}
