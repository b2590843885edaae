/*
 * Shows the store's leftovers in a card: a header that acts on all of them or on the ticked ones,
 * over a list that makes its rows on demand. Clicks go to the store, and refresh() brings the
 * result back into the summary, the buttons and the rows. The panel keeps a copy of the list it
 * last showed, which tells it when the rows must be set again and feeds the callbacks that make
 * them.
 */
#include "ui/screens/apps/LeftoversPanel.h"

#include "stores/AppsStore.h"
#include "ui/Theme.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LazyList.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/SectionLabel.h"
#include "ui/screens/apps/AppsDisplay.h"
#include "ui/screens/apps/LeftoverRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// "All" or "None" in the row's primary text, the whole 34 × 28 frame taking clicks.
class AllButton : public QAbstractButton {
public:
    AllButton()
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumSize(34, 28);
        setFont(Font::system(13, QFont::DemiBold));
    }
    // The width is the title plus 8 pixels but at least 34: a title 20 pixels wide gives 34, one
    // 40 pixels wide gives 48.
    QSize sizeHint() const override { return QSize(std::max(34, fontMetrics().horizontalAdvance(text()) + 8), 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::textPrimary);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

LeftoversPanel::LeftoversPanel(AppsStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , summary_(new KitText({}, Font::system(13), Theme::textSecondary))
    , all_(new AllButton)
    , trash_(new KitButton(QStringLiteral("Trash"), QStringLiteral("trash"), KitButton::Kind::primary))
    , list_(new LazyList)
{
    auto* header = new QWidget;
    header->setFixedHeight(50);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 0, 18, 0);
    headerRow->setSpacing(14);
    headerRow->addWidget(
        new SectionLabel(QStringLiteral("Leftovers from uninstalled apps"), QStringLiteral("shippingbox")));
    headerRow->addSpacerItem(flexibleSpace(12, headerRow->spacing()));
    headerRow->addWidget(summary_);
    headerRow->addWidget(all_);
    headerRow->addWidget(trash_);
    // Neither button touches the rows; the ticks and titles change only when refresh() runs again.
    connect(all_, &QAbstractButton::clicked, this, [this] { store_.toggleAllLeftovers(); });
    connect(trash_, &KitButton::clicked, this, [this] { store_.requestTrashLeftovers(); });

    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(new Rule);
    column->addWidget(list_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(12, Theme::panel, content));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

QList<LeftoverRow*> LeftoversPanel::rows() const
{
    QList<LeftoverRow*> made;
    // The cast holds because the make callback in refresh() builds nothing but LeftoverRow.
    for (QWidget* row : list_->builtRows())
        made.append(static_cast<LeftoverRow*>(row));
    return made;
}

void LeftoversPanel::refresh()
{
    const QList<AppLeftover>& leftovers = store_.leftovers();
    // One answer drives both the title and the tooltip, so the button names what its next click
    // does.
    const bool all = AppsDisplay::allLeftoversSelected(store_.selectedLeftovers().size(), leftovers.size());
    summary_->setText(AppsDisplay::leftoversSummary(leftovers.size(), store_.leftoverBytes()));
    all_->setText(all ? QStringLiteral("None") : QStringLiteral("All"));
    all_->setToolTip(all ? QStringLiteral("Untick every leftover") : QStringLiteral("Tick every leftover"));
    // The width hint depends on the title just set, so the layout has to ask for it again.
    all_->updateGeometry();
    // Trash needs at least one tick, and stays off while a removal or a scan is running.
    trash_->setEnabled(!store_.selectedLeftovers().isEmpty() && !store_.removing() && !store_.scanning());

    // Rows follow every change of the list, not only of its ids: a rescan may find the same
    // leftovers with other paths and sizes.
    if (leftovers != shown_) {
        // The copy is replaced before setRows() because the callbacks read shown_ by index, also
        // later when a row scrolls into sight. An index from the new count must not meet the old
        // list.
        shown_ = leftovers;
        list_->setRows({
            .count = shown_.size(),
            .height = [](qsizetype) { return LeftoverRow::height; },
            .ruled = {},
            .key = [this](qsizetype index) { return shown_.at(index).id(); },
            .make = [this](qsizetype index) -> QWidget* { return new LeftoverRow(store_, shown_.at(index)); },
            .reuse =
                [this](QWidget* row, qsizetype index) {
                    // A row's leftover is fixed when it is made, so a row is kept only if the
                    // whole value is equal. A leftover that keeps its id but grows from 10 MB to
                    // 12 MB gets a new row.
                    return static_cast<LeftoverRow*>(row)->leftover() == shown_.at(index);
                },
        });
    }
    // Rows made later follow the store when they are made.
    for (LeftoverRow* row : rows())
        row->refresh();
    // The height follows the count on each refresh, so the card shrinks as leftovers go.
    list_->setFixedHeight(AppsDisplay::leftoversListHeight(leftovers.size()));
}
