/*
 * Lists the backup destinations and lets the user add a folder. The button starts a coroutine that
 * waits for the picker and hands the chosen folder to the store, and the store's changed signal
 * leads to refresh, which fits the row widgets to the store's list. rows_ finds a row by path,
 * listed_ keeps the order and rules_ the lines between, so the three have to be updated together.
 * Paths serve as keys and must be distinct.
 */
#include "ui/screens/settings/DestinationsPanel.h"

#include "platform/PlatformTerms.h"
#include "stores/DestinationsStore.h"
#include "stores/FlowOwner.h"
#include "ui/Theme.h"
#include "ui/components/DialogAnswer.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/Rule.h"
#include "ui/components/SettingRow.h"
#include "ui/screens/settings/DestinationRow.h"
#include "ui/screens/settings/SettingsRows.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One slot shared by the whole process, made on first use. It is returned by reference, so the
// setter below can write to it. While it is filled, no panel opens a real dialog.
std::optional<std::function<std::optional<QString>()>>& testPicker()
{
    static std::optional<std::function<std::optional<QString>()>> picker;
    return picker;
}

// Opens the folder picker over `parent` and ends with the folder chosen; the picker goes once
// answered.
QCoro::Task<std::optional<QString>> pickFolder(QWidget* parent)
{
    if (testPicker())
        co_return (*testPicker())();
    auto* dialog = new QFileDialog(parent);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Use as Backup Destination"));
    // Turns null if the dialog is destroyed while it is awaited, for instance along with its
    // parent. The raw pointer must not be used after the co_await.
    const QPointer<QFileDialog> shown(dialog);
    QCoro::Task<int> answering = DialogAnswer::open(dialog);
    const int result = co_await answering;
    if (!shown)
        co_return std::nullopt;
    const QStringList chosen = shown->selectedFiles();
    // Comes before the result is checked, so a cancelled dialog is deleted as well.
    shown->deleteLater();
    // Having a selection is not enough: QFileDialog can name the current folder even when the user
    // cancelled.
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}

} // namespace

void DestinationsPanel::setFolderPickerForTesting(std::optional<std::function<std::optional<QString>()>> picker)
{
    // Passing nullopt brings the real dialog back.
    testPicker() = std::move(picker);
}

DestinationsPanel::DestinationsPanel(DestinationsStore& destinations, QWidget* parent)
    : QWidget(parent)
    , destinations_(destinations)
    , list_(new QVBoxLayout)
{
    auto* add = new KitButton(QStringLiteral("Add folder"), QStringLiteral("plus"), KitButton::Kind::secondary);
    connect(add, &KitButton::clicked, this, &DestinationsPanel::addFolder);

    empty_ = new SettingRow(QStringLiteral("icloud.slash"), Theme::textSecondary, QStringLiteral("No destinations yet"),
                            Platform::PlatformTerms::backupDestinationsHint(), nullptr);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // Stays in the layout for good. Rows are inserted from index 0, so it ends up behind them, and
    // refresh only shows or hides it.
    list_->addWidget(empty_);

    // This system asks no permission before the first write into a folder, and has no privacy
    // pane for folders to link to: the footer says what the destinations are for, and no more.
    auto* note = new KitText(QStringLiteral("Projects \u2192 Archive zips a project into one of these."),
                             Font::system(12.5), Theme::textTertiary);
    note->setWrapping();
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(18, 12, 18, 12);
    footer->addWidget(note, 1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(list_);
    column->addLayout(footer);
    SettingsRows::fill(this,
                       new LabeledPanel(QStringLiteral("Backup destinations"),
                                        QStringLiteral("externaldrive.badge.icloud"), false, content, add));

    connect(&destinations, &DestinationsStore::changed, this, &DestinationsPanel::refresh);
    refresh();
}

void DestinationsPanel::addFolder()
{
    // A second press while the picker is open (an assistive tool can press under it) opens no
    // second one.
    if (QFileDialog* open = DialogAnswer::openOver<QFileDialog>(*this)) {
        DialogAnswer::bringForward(*open);
        return;
    }
    addPickedFolder();
}

QCoro::Task<> DestinationsPanel::addPickedFolder()
{
    const FlowOwner panel(this);
    const FlowOwner store(&destinations_);
    QCoro::Task<std::optional<QString>> picking = pickFolder(this);
    const std::optional<QString> folder = co_await picking;
    // The panel or the store may have gone while the picker was open, and a cancelled picker gives
    // no folder. In each case nothing is added.
    if (panel.gone() || store.gone() || !folder)
        co_return;
    // No row is made here: refresh does that once the store's list holds the new path.
    destinations_.addCustomDestination(*folder);
}

QList<DestinationRow*> DestinationsPanel::rows() const
{
    QList<DestinationRow*> shown;
    // The order comes from listed_, since a hash keeps none.
    for (const QString& path : listed_)
        shown.append(rows_.value(path));
    return shown;
}

void DestinationsPanel::refresh()
{
    const QList<CloudDestination>& destinations = destinations_.cloudDestinations();
    QStringList paths;
    for (const CloudDestination& destination : destinations)
        paths.append(destination.path);
    // Compares paths and their order, so a move lays the rows out again too. A new probe result
    // changes neither, and the layout is then left alone.
    if (paths != listed_) {
        for (QWidget* rule : std::as_const(rules_))
            rule->deleteLater();
        rules_.clear();
        QHash<QString, DestinationRow*> rows;
        for (const CloudDestination& destination : destinations) {
            // take removes the row from rows_, so whatever is left there after the loop belongs to
            // destinations that are gone. With rows for A and B and a store listing B and C, B is
            // kept, C is made and A remains to be deleted.
            DestinationRow* row = rows_.take(destination.path);
            if (!row)
                row = new DestinationRow(destinations_, destination);
            rows.insert(destination.path, row);
        }
        for (DestinationRow* gone : std::as_const(rows_)) {
            // Hidden at once because deleteLater waits for the event loop. Deleting directly could
            // destroy the row while its own remove button is still handling the click.
            gone->hide();
            gone->deleteLater();
        }
        rows_ = rows;
        listed_ = paths;
        // In list order, each row followed by a rule.
        int at = 0;
        for (const QString& path : std::as_const(listed_)) {
            // Rows land at 0, 2, 4 and their rules at 1, 3, 5. Inserting a kept row takes it out
            // of its old place, which lies at or after this index, so the positions already filled
            // do not shift.
            list_->insertWidget(at++, rows_.value(path));
            auto* rule = new Rule;
            rules_.append(rule);
            list_->insertWidget(at++, rule);
        }
    }
    empty_->setVisible(listed_.isEmpty());
    // Runs even when the paths are unchanged, since a probe result or the user's own list may be
    // what changed.
    for (DestinationRow* row : std::as_const(rows_))
        row->refresh();
}
