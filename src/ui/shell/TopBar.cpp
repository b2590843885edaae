#include "ui/shell/TopBar.h"

#include "app/AppState.h"
#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/Rule.h"
#include "ui/components/SymbolView.h"
#include "ui/components/kit/Announcer.h"
#include "ui/components/kit/KitRows.h"
#include "ui/shell/BarIconButton.h"
#include "ui/shell/Logo.h"
#include "ui/shell/TabButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSpacing = 4;
constexpr int kTrailingPadding = 14;
constexpr int kDividerPadding = 8;
constexpr int kDividerHeight = 20;
constexpr int kMinimumFlexibleSpace = 8;
constexpr int kCleanedSpacing = 6;

// The thin upright line between two tab groups, with its padding on either side.
class GroupDivider : public QWidget {
public:
    GroupDivider() { setFixedSize(2 * kDividerPadding + 1, kDividerHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(kDividerPadding, 0, 1, kDividerHeight), Theme::line);
    }
};

QWidget* fixedGap(int width)
{
    auto* gap = new QWidget;
    gap->setFixedWidth(width);
    return gap;
}

} // namespace

TopBar::TopBar(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , row_(new QHBoxLayout(this))
    , cleanedGroup_(new QWidget)
    , cleanedWord_(new QWidget)
    , cleanedBytes_(new KitText({}, Font::system(13, QFont::Bold), Theme::green))
    , rule_(new Rule(this))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tabs, Log and Settings choose the screen shown: a reader hears them as page tabs.
    Kit::markPageTabList(this);
    setAccessibleName(QStringLiteral("Screens"));

    // Plain widgets stand for the gaps (not layout spacers), so the row's spacing applies
    // around them as it does around every other item.
    QHBoxLayout* row = row_;
    row->setContentsMargins(0, 0, kTrailingPadding, 0);
    row->setSpacing(kSpacing);
    row->addWidget(fixedGap(controlsGap));
    row->addWidget(new Logo);
    const auto& groups = AppTabs::barGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            row->addWidget(new GroupDivider);
        for (AppTab tab : groups[g]) {
            tabs_.append(new TabButton(state_, tab));
            entries_.append({tabs_.last(), tab});
            row->addWidget(tabs_.last());
        }
    }
    auto* flexible = new QWidget;
    flexible->setMinimumWidth(kMinimumFlexibleSpace);
    flexible->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(flexible);

    auto* group = new QHBoxLayout(cleanedGroup_);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(kCleanedSpacing);
    group->addWidget(new SymbolView(QStringLiteral("trash"), 12, QFont::DemiBold, Theme::green));
    group->addWidget(cleanedBytes_);
    cleanedGroup_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(cleanedGroup_);

    auto* word = new QHBoxLayout(cleanedWord_);
    word->setContentsMargins(0, 0, kCleanedSpacing, 0);
    word->addWidget(new KitText(QStringLiteral("cleaned"), Font::system(13), Theme::textSecondary));
    cleanedWord_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(cleanedWord_);

    for (AppTab tab : {AppTab::log, AppTab::settings}) {
        auto* button = new BarIconButton(state_, tab);
        entries_.append({button, tab});
        row->addWidget(button);
    }
    for (const auto& [button, tab] : std::as_const(entries_)) {
        Kit::markPageTab(button);
        button->installEventFilter(this);
    }

    followScreen();
    refreshCleanedTotal();
    connect(&state_, &AppState::changed, this, [this] {
        followScreen();
        refreshCleanedTotal();
    });
}

void TopBar::followScreen()
{
    QAbstractButton* selected = nullptr;
    for (const auto& [button, tab] : std::as_const(entries_)) {
        const bool on = TabButton::isOn(tab, state_.tab());
        Kit::setPageTabSelected(button, on);
        if (on)
            selected = button;
    }
    if (selected == selected_)
        return;
    // Orca 43 says a page tab's name as the focus reaches it, but not that Enter selected it.
    if (selected_ && selected)
        Kit::announceSelection(selected);
    selected_ = selected;
    // The entry holding the focus stays the stop until the focus leaves the bar.
    if (entryIndex(QApplication::focusWidget()) < 0)
        setTabStop(selected_);
}

qsizetype TopBar::entryIndex(const QObject* object) const
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == object)
            return i;
    }
    return -1;
}

// With one entry taking Tab, Qt's own Tab passes the bar in one step. The others keep click focus:
// a click still gives it, and a reader is still told they can take it. The entry holding the focus
// is the stop while it does: the kit's focus keeper moves the focus off a widget Tab never lands
// on, and Tab goes on from where the stop stands in the order.
void TopBar::setTabStop(const QAbstractButton* stop)
{
    for (const auto& [button, tab] : std::as_const(entries_))
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TopBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        setTabStop(qobject_cast<QAbstractButton*>(watched));
        return false;
    case QEvent::FocusOut:
        // Shift+Tab back into the bar lands on the entry of the screen shown.
        setTabStop(selected_);
        return false;
    case QEvent::KeyPress:
        return moveAlong(entryIndex(watched), static_cast<QKeyEvent*>(event)->key());
    default:
        return false;
    }
}

// The ends are where the arrows stop, as in Qt's own tab bar. Moving the focus shows no other
// screen: Enter or Space does.
bool TopBar::moveAlong(qsizetype from, int key)
{
    const qsizetype last = entries_.size() - 1;
    qsizetype to = from;
    switch (key) {
    case Qt::Key_Left:
        to = std::max<qsizetype>(from - 1, 0);
        break;
    case Qt::Key_Right:
        to = std::min(from + 1, last);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A button would pass these on as Tab, out of the bar.
        return true;
    default:
        return false;
    }
    entries_[to].first->setFocus(Qt::TabFocusReason);
    return true;
}

bool TopBar::showsCleanedTotal() const
{
    return !cleanedGroup_->isHidden();
}

bool TopBar::showsCleanedWord() const
{
    return !cleanedWord_->isHidden();
}

void TopBar::refreshCleanedTotal()
{
    const qint64 cleaned = state_.cleanedAllTime();
    if (cleaned >= 1)
        cleanedBytes_->setText(Format::bytes(cleaned));
    fitCleanedTotal();
}

// The tab titles are never cut, so in a narrow window the tabs first draw closer around their
// titles to make room for the total; then the total gives way: first the word "cleaned", then
// the figure as a whole, rather than being squeezed into an unreadable sliver or pushing the Log
// and Settings buttons out of the window.
void TopBar::fitCleanedTotal()
{
    const bool any = state_.cleanedAllTime() >= 1;
    const int group = cleanedGroup_->sizeHint().width() + kSpacing;
    const int word = cleanedWord_->sizeHint().width() + kSpacing;
    // The tabs' width at their usual padding, worked out without resizing them to it.
    int widening = 0;
    for (const TabButton* tab : std::as_const(tabs_))
        widening += tab->widthWhen(false) - tab->minimumWidth();
    const bool narrow = any && width() - widthWithoutTotal() - widening < group + word;
    for (TabButton* tab : std::as_const(tabs_))
        tab->setCompact(narrow);
    const int room = width() - widthWithoutTotal();
    cleanedGroup_->setHidden(!(any && room >= group));
    cleanedWord_->setHidden(!(any && room >= group + word));
}

int TopBar::widthWithoutTotal() const
{
    const QMargins margins = row_->contentsMargins();
    int width = margins.left() + margins.right();
    int items = 0;
    for (int i = 0; i < row_->count(); ++i) {
        QWidget* item = row_->itemAt(i)->widget();
        if (!item || item == cleanedGroup_ || item == cleanedWord_)
            continue;
        width += item->minimumWidth();
        ++items;
    }
    return width + qMax(0, items - 1) * kSpacing;
}

void TopBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::bar);
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rule_->setGeometry(0, height() - 1, width(), 1);
    rule_->raise();
    fitCleanedTotal();
}
