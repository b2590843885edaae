#include "ui/screens/duplicates/DuplicatesView.h"

#include "app/AppState.h"
#include "engine/Format.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/EmptyState.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/screens/duplicates/DuplicateGroupCard.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/ListCard.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/ScrollColumn.h"

#include <QHBoxLayout>
#include <QStackedWidget>

namespace {

const QString kEmptyMessage =
    QStringLiteral("Files are matched by content, not by name. The newest copy is kept by default.");

// What a card shows of its group, so a group whose files changed gets a new card.
QString cardKey(const DuplicateGroup& group)
{
    QStringList parts{group.id};
    for (const LargeFile& file : group.files)
        parts.append(file.path);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

DuplicatesView::DuplicatesView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    m_empty = new Panel(12, Theme::panel);
    m_listPanel = makeList();
    m_body = ScreenFrame::body({m_empty, m_listPanel});

    m_page = new Page(QStringLiteral("doc.on.doc"), QStringLiteral("Duplicates"), {}, makeHeaderControls(), m_body);
    ScreenFrame::fill(this, m_page);

    connect(&state, &AppState::changed, this, &DuplicatesView::refresh);
    refresh();
}

QWidget* DuplicatesView::makeHeaderControls()
{
    m_busy = new BusyLabel(QStringLiteral("Comparing files\u2026"));
    m_scan = new RunButton(QStringLiteral("Find duplicates"), QStringLiteral("Scan again"),
                           QStringLiteral("arrow.clockwise"));
    connect(m_scan, &RunButton::clicked, this, [this] { m_state.scanDuplicates(); });
    return headerControls({m_busy, m_scan});
}

QWidget* DuplicatesView::makeList()
{
    m_list = new ScrollColumn;
    m_footer = new KitText({}, Font::system(13), Theme::textSecondary);
    m_trash = new KitButton(QStringLiteral("Move to Trash"), QStringLiteral("trash"), KitButton::Kind::primary);
    connect(m_trash, &KitButton::clicked, this, [this] { m_state.trashSelectedDups(); });

    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 14, 14, 14);
    footerRow->setSpacing(14);
    footerRow->addWidget(m_footer, 1);
    footerRow->addWidget(m_trash);

    return ListCard::make(nullptr, m_list, footer);
}

qint64 DuplicatesView::wastedTotal(const QList<DuplicateGroup>& groups)
{
    qint64 total = 0;
    for (const DuplicateGroup& group : groups)
        total += group.wastedBytes();
    return total;
}

QString DuplicatesView::subtitle(bool scanned, const QList<DuplicateGroup>& groups)
{
    if (scanned && !groups.isEmpty())
        return Format::bytes(wastedTotal(groups)) + QStringLiteral(" taken by copies in Downloads and Desktop");
    return QStringLiteral("Identical files in Downloads and Desktop: keep one, trash the rest");
}

DuplicatesView::EmptyLook DuplicatesView::emptyLook(bool scanning, bool scanned)
{
    if (scanning)
        return {scanned ? QStringLiteral("checkmark.seal") : QStringLiteral("doc.on.doc"),
                QStringLiteral("Comparing files\u2026")};
    if (scanned)
        return {QStringLiteral("checkmark.seal"), QStringLiteral("No duplicates")};
    return {QStringLiteral("doc.on.doc"), QStringLiteral("Not scanned yet")};
}

QString DuplicatesView::footerText(qsizetype ticked, qint64 tickedBytes)
{
    if (ticked == 0)
        return QStringLiteral("Tick the copies to remove");
    return QString::number(ticked) + QStringLiteral(" selected \u00B7 ") + Format::bytes(tickedBytes);
}

void DuplicatesView::refresh()
{
    const QList<DuplicateGroup>& groups = m_state.dupGroups();
    const bool scanning = m_state.dupScanning();
    const bool scanned = m_state.dupScanned();

    m_page->header()->setSubtitle(subtitle(scanned, groups));
    m_busy->setVisible(scanning);
    m_scan->setState(scanned, scanning);

    if (groups.isEmpty()) {
        const EmptyLook look = emptyLook(scanning, scanned);
        if (look != m_emptyShown) {
            m_emptyShown = look;
            m_empty->setContent(new EmptyState(look.icon, look.title, kEmptyMessage));
        }
        m_body->setCurrentWidget(m_empty);
        return;
    }
    m_body->setCurrentWidget(m_listPanel);

    QStringList keys;
    for (const DuplicateGroup& group : groups)
        keys.append(cardKey(group));
    if (keys != m_listed) {
        QList<QWidget*> cards;
        m_cards.clear();
        for (const DuplicateGroup& group : groups) {
            auto* card = new DuplicateGroupCard(m_state, group);
            m_cards.append(card);
            cards.append(card);
        }
        m_list->setRows(cards);
        m_listed = keys;
    }
    for (DuplicateGroupCard* card : std::as_const(m_cards))
        card->refresh();

    const qsizetype ticked = m_state.selectedDups().size();
    m_footer->setText(footerText(ticked, m_state.selectedDupBytes()));
    m_trash->setEnabled(ticked > 0);
}
