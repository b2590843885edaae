/*
 * Builds the card from a tool row, a column header, a stack holding either the rows or the
 * no-match text, and a footer. The search text and the order are kept here: changing either stores
 * the new value and runs refresh(), which works out the shown rows through AppsDisplay and passes
 * them to every part. Ticks live in the store instead, so the tick-all button writes a whole new
 * selection there. The panel does not connect to the store itself; its owner has to call refresh()
 * after a store change.
 */
#include "ui/screens/apps/AppListPanel.h"

#include "stores/AppsStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/CheckBox.h"
#include "ui/components/CheckButton.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/Panel.h"
#include "ui/components/Rule.h"
#include "ui/components/SearchField.h"
#include "ui/components/Segmented.h"
#include "ui/screens/apps/AppRowList.h"
#include "ui/screens/apps/ColumnLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Hands the widget back so that a caption can be made, sized and added in one expression.
QWidget* fixedWidth(QWidget* widget, int width)
{
    widget->setFixedWidth(width);
    return widget;
}

} // namespace

AppListPanel::AppListPanel(AppsStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    noMatch_ = new KitText({}, Font::system(13), Theme::textSecondary);
    noMatch_->setCentered(true);
    auto* noMatchFrame = new QWidget;
    auto* centred = new QVBoxLayout(noMatchFrame);
    centred->addStretch(1);
    centred->addWidget(noMatch_);
    centred->addStretch(1);
    list_ = new AppRowList(store);
    // refresh() picks the pages by number: 0 is the no-match text, 1 the rows. The two addWidget
    // calls must stay in this order.
    body_ = new QStackedWidget;
    body_->addWidget(noMatchFrame);
    body_->addWidget(list_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeToolRow());
    column->addWidget(new Rule);
    column->addWidget(makeColumnHeader());
    column->addWidget(new Rule);
    column->addWidget(body_, 1);
    column->addWidget(new Rule);
    column->addWidget(makeFooter());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(12, Theme::panel, content));
    // Must come last: refresh() uses the tick box, the list and the footer widgets without a null
    // check, and the make functions above create them.
    refresh();
}

QWidget* AppListPanel::makeToolRow()
{
    search_ = new SearchField(QStringLiteral("Search apps"));
    search_->setFixedWidth(300);
    connect(search_, &SearchField::textChanged, this, [this](const QString& text) {
        query_ = text;
        refresh();
    });
    // Each segment carries its AppSort as an int inside a QVariant, and the handler below casts it
    // back. The value selected at the start has to agree with the initial order_, as building the
    // control does not set that field.
    sort_ = new Segmented({{QVariant::fromValue(int(AppSort::size)), QStringLiteral("Size")},
                           {QVariant::fromValue(int(AppSort::name)), QStringLiteral("Name")},
                           {QVariant::fromValue(int(AppSort::updated)), QStringLiteral("Updated")}},
                          QVariant::fromValue(int(AppSort::size)));
    connect(sort_, &Segmented::selectionChanged, this, [this](const QVariant& value) {
        order_ = AppSort(value.toInt());
        refresh();
    });
    auto* tools = new QWidget;
    tools->setFixedHeight(54);
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(12);
    row->addWidget(search_);
    row->addSpacerItem(flexibleSpace(12, row->spacing()));
    row->addWidget(sort_);
    return tools;
}

QWidget* AppListPanel::makeColumnHeader()
{
    tickAllBox_ = new CheckBox;
    tickAll_ = new CheckButton(tickAllBox_);
    tickAll_->setToolTip(QStringLiteral("Tick every app in the list"));
    connect(tickAll_, &QAbstractButton::clicked, this, [this] {
        // The rows are worked out anew with the same query and order as refresh() uses, so the
        // press acts on what the list shows and leaves ticks hidden by the search alone.
        const QList<AppInfo> shown = AppsDisplay::rows(store_.apps(), query_, order_);
        store_.setSelectedApps(AppsDisplay::tickAllPressed(shown, store_.selectedApps()));
    });
    auto* header = new QWidget;
    header->setFixedHeight(34);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(12);
    row->addWidget(tickAll_);
    auto* application = new ColumnLabel(QStringLiteral("Application"));
    application->setContentsMargins(42, 0, 0, 0);
    row->addWidget(application);
    row->addSpacerItem(flexibleSpace(12, row->spacing()));
    // The widths 120 and 96 repeat those of the date and size cells in AppRow; change them
    // together or the captions no longer stand over their columns.
    row->addWidget(fixedWidth(new ColumnLabel(QStringLiteral("Updated"), Qt::AlignRight), 120));
    row->addWidget(fixedWidth(new ColumnLabel(QStringLiteral("Size"), Qt::AlignRight), 96));
    // The scroll indicator takes the rows' right edge; the captions line up with the cells.
    row->addSpacing(10);
    return header;
}

QWidget* AppListPanel::makeFooter()
{
    footer_ = new KitText({}, Font::system(13), Theme::textSecondary);
    moving_ = new BusyLabel(QStringLiteral("Moving to Trash\u2026"));
    uninstall_ = new KitButton(QStringLiteral("Uninstall"), QStringLiteral("trash"), KitButton::Kind::danger);
    connect(uninstall_, &KitButton::clicked, this, [this] { store_.requestUninstall(); });
    auto* footer = new QWidget;
    footer->setFixedHeight(56);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(14);
    row->addWidget(footer_);
    row->addSpacerItem(flexibleSpace(12, row->spacing()));
    row->addWidget(moving_);
    row->addWidget(uninstall_);
    return footer;
}

void AppListPanel::refresh()
{
    const QList<AppInfo> shown = AppsDisplay::rows(store_.apps(), query_, order_);
    const QSet<QString>& selected = store_.selectedApps();
    tickAllBox_->setMark(AppsDisplay::tickAllMark(shown, selected));
    // With no rows, or with protected ones only, a press could change nothing, so the button is
    // off.
    tickAll_->setEnabled(
        std::any_of(shown.begin(), shown.end(), [](const AppInfo& app) { return !app.isProtected(); }));
    if (shown.isEmpty()) {
        noMatch_->setText(AppsDisplay::noMatch(query_));
        body_->setCurrentIndex(0);
    } else {
        body_->setCurrentIndex(1);
    }
    // setApps() returns early when the list is the same, as after a mere tick, so the marks of the
    // rows already made need the separate refreshRows() call.
    list_->setApps(shown);
    list_->refreshRows();
    // Counts the whole selection, including ticked apps that the search hides at the moment.
    footer_->setText(AppsDisplay::footer(selected.size(), store_.selectedAppBytes()));
    moving_->setVisible(store_.removing());
    uninstall_->setEnabled(!selected.isEmpty() && !store_.removing() && !store_.scanning());
}
