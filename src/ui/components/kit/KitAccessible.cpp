#include "ui/components/kit/KitAccessible.h"

#include "ui/components/kit/Announcer.h"
#include "ui/components/kit/ChangeNotices.h"
#include "ui/components/kit/DrawnItems.h"
#include "ui/components/kit/DrawnWords.h"
#include "ui/components/kit/FocusKeeper.h"
#include "ui/components/kit/ItemsAccessible.h"
#include "ui/components/kit/KitKeyboard.h"
#include "ui/components/kit/KitRows.h"
#include "ui/components/kit/PartInterfaces.h"

#include "ui/components/CheckBox.h"
#include "ui/components/ElidedText.h"
#include "ui/components/KitSlider.h"
#include "ui/components/KitText.h"
#include "ui/components/Segmented.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The words a kit text or a widget that paints its own words draws; empty for anything else.
QString wordsOf(const QWidget* widget)
{
    if (const auto* text = qobject_cast<const KitText*>(widget))
        return text->text();
    if (const auto* text = qobject_cast<const ElidedText*>(widget))
        return text->text();
    if (const auto* drawn = qobject_cast<const DrawnWords*>(widget)) {
        QStringList words = drawn->drawnWords();
        words.removeAll(QString());
        return words.join(u' ');
    }
    return {};
}

bool isText(const QObject* object)
{
    return qobject_cast<const KitText*>(object) || qobject_cast<const ElidedText*>(object)
        || (qobject_cast<const DrawnWords*>(object) && !qobject_cast<const QAbstractButton*>(object));
}

// The kit's own buttons, which paint themselves; Qt's buttons keep Qt's interfaces.
bool isKitButton(const QObject* object)
{
    return qobject_cast<const QAbstractButton*>(object) && !qobject_cast<const QPushButton*>(object)
        && !qobject_cast<const QToolButton*>(object) && !qobject_cast<const QCheckBox*>(object)
        && !qobject_cast<const QRadioButton*>(object);
}

// What words are drawn on and tells them as its own: a kit button or a row.
bool isHolder(const QWidget* widget)
{
    return isKitButton(widget) || Kit::isRow(widget);
}

// The kit's controls with interfaces of the kit's own, which name their holder as their parent.
bool isKitControl(const QObject* object)
{
    return isKitButton(object) || qobject_cast<const Segmented*>(object) || qobject_cast<const KitSlider*>(object)
        || (object->isWidgetType() && Kit::isRow(static_cast<const QWidget*>(object)));
}

// The button or row `widget` is drawn on: the nearest one above it.
QWidget* holderOf(const QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above && !above->isWindow(); above = above->parentWidget()) {
        if (isHolder(above))
            return above;
    }
    return nullptr;
}

// The parts drawn on `holder` and on no holder inside it, in the order they were made.
template <typename Part> QList<Part*> partsOf(const QWidget* holder)
{
    QList<Part*> parts;
    for (Part* part : holder->findChildren<Part*>()) {
        if (holderOf(part) == holder)
            parts.append(part);
    }
    return parts;
}

// The words `holder` shows: those it draws itself, then its texts.
QStringList shownWords(const QWidget* holder)
{
    QStringList words;
    if (const auto* drawn = qobject_cast<const DrawnWords*>(holder))
        words = drawn->drawnWords();
    for (QWidget* part : partsOf<QWidget>(holder)) {
        if (isText(part) && part->isVisibleTo(holder))
            words.append(wordsOf(part));
    }
    words.removeAll(QString());
    return words;
}

// The words of the menu a button opens, in its order.
QStringList menuWords(const QWidget* button)
{
    QStringList words;
    if (const auto* menu = button->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible() && !action->text().isEmpty())
                words.append(action->text());
        }
    }
    return words;
}

// The row `widget` lies in, itself not counted.
QWidget* enclosingRow(const QWidget* widget)
{
    return widget->parentWidget() ? Kit::rowOf(widget->parentWidget()) : nullptr;
}

// The parent a kit control tells: the button or row it is drawn on, where it is one of that
// holder's controls; else the widget it sits in.
QAccessibleInterface* parentOf(QWidget* widget)
{
    if (QWidget* holder = holderOf(widget))
        return QAccessible::queryAccessibleInterface(holder);
    return QAccessible::queryAccessibleInterface(widget->parentWidget());
}

// A text: static text named exactly with its words. One with no words draws nothing.
class TextAccessible : public QAccessibleWidget {
public:
    explicit TextAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return wordsOf(widget());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (wordsOf(widget()).isEmpty())
            state.invisible = true;
        return state;
    }
};

// A kit button or a row: a plain button, a switch, a list row, or a row that holds a tick box
// and is then a check box. It is named with its own words, else with the first words drawn on
// it, else (a tick box) with its row's title, else with its tooltip or its menu's words; the rest
// of the words on it, then the words of the row it lies in, describe it. The texts drawn on it
// are told through it, not again as children; the controls on it are its children.
class HolderAccessible : public QAccessibleWidget {
public:
    explicit HolderAccessible(QWidget* holder)
        : QAccessibleWidget(holder, QAccessible::Button)
    {
    }

    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }

    CheckBox* box() const
    {
        const QList<CheckBox*> boxes = partsOf<CheckBox>(widget());
        return boxes.isEmpty() ? nullptr : boxes.front();
    }

    // A switch or a tick box: Qt 6.4's bridge tells no "checkable" state, so the role carries it.
    bool checks() const { return box() || (button() && button()->isCheckable()); }

    QAccessible::Role role() const override
    {
        if (Kit::isPageTab(widget()))
            return QAccessible::PageTab;
        if (checks())
            return QAccessible::CheckBox;
        return Kit::isRow(widget()) ? QAccessible::ListItem : QAccessible::Button;
    }

    QAccessibleInterface* parent() const override { return parentOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return name();
        if (t == QAccessible::Description)
            return description();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const CheckBox* tick = box()) {
            state.checkable = true;
            state.checked = tick->mark() != CheckMark::off;
            state.checkStateMixed = tick->mark() == CheckMark::mixed;
            // A box that cannot be ticked from here is told as out of reach, not as a tick
            // that does nothing.
            if (!tick->tickable())
                state.disabled = true;
        } else if (button() && button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        if (Kit::isPageTab(widget())) {
            state.selectable = true;
            state.selected = Kit::isPageTabSelected(widget());
        }
        if (button())
            state.pressed = button()->isDown();
        return state;
    }

    int childCount() const override { return int(controls().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> all = controls();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(controls().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

    // Its press or toggle first, then taking the focus, which is how a reader moves to it.
    QStringList actionNames() const override
    {
        QStringList names;
        if (button() && !state().disabled)
            names.append(checks() ? toggleAction() : pressAction());
        if (widget()->isEnabled() && (widget()->focusPolicy() & Qt::TabFocus))
            names.append(setFocusAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        if (!actionNames().contains(action))
            return;
        if (action == setFocusAction())
            widget()->setFocus(Qt::OtherFocusReason);
        else
            button()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString name() const
    {
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (button() && !button()->text().isEmpty())
            return button()->text();
        const QStringList words = shownWords(widget());
        if (!words.isEmpty())
            return words.front();
        if (box()) {
            if (QWidget* row = enclosingRow(widget()))
                return rowWords(row).value(0);
        }
        if (!widget()->toolTip().isEmpty())
            return widget()->toolTip();
        return menuWords(widget()).join(QStringLiteral(", "));
    }

    QString description() const
    {
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        const QString named = name();
        QStringList words = shownWords(widget());
        words.removeOne(named);
        if (words.isEmpty() && !widget()->toolTip().isEmpty() && widget()->toolTip() != named)
            words.append(widget()->toolTip());
        if (QWidget* row = enclosingRow(widget())) {
            QStringList context = rowWords(row);
            context.removeOne(named);
            words += context;
        }
        return words.join(QStringLiteral(", "));
    }

    // The row's name, then the rest of its words: what a control inside it acts on.
    static QStringList rowWords(QWidget* row)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
        if (!iface)
            return {};
        QStringList words {iface->text(QAccessible::Name)};
        // The row's own description, not its place in an outer row.
        words += shownWords(row).mid(1);
        words.removeAll(QString());
        return words;
    }

    // The controls on the holder: the kit's controls drawn on it anywhere below, and the other
    // widgets the keyboard reaches that sit directly on it, such as a file row's reveal button.
    QList<QWidget*> controls() const
    {
        QList<QWidget*> all;
        for (QWidget* part : widget()->findChildren<QWidget*>()) {
            if (part->isWindow() || holderOf(part) != widget())
                continue;
            if (isKitControl(part) || (part->parentWidget() == widget() && (part->focusPolicy() & Qt::TabFocus)))
                all.append(part);
        }
        return all;
    }
};

// One option of a segmented control: a page tab, selected while it is the control's selection.
class OptionAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    OptionAccessible(Segmented* control, qsizetype index)
        : control_(control)
        , index_(index)
    {
    }

    bool isValid() const override { return control_ && index_ < control_->options().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(control_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const Segmented::Option& option = control_->options()[index_];
        if (t == QAccessible::Name)
            return option.label;
        if (t == QAccessible::Description && option.count)
            return QString::number(*option.count);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.selected = control_->selectedIndex() == index_;
        state.invisible = !control_->isVisible();
        state.disabled = !control_->isEnabled();
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = control_->optionRect(index_).toAlignedRect();
        return QRect(control_->mapToGlobal(local.topLeft()), local.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid() && control_->isEnabled())
            control_->setSelection(control_->options()[index_].value);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<Segmented> control_;
    qsizetype index_;
};

// A segmented control: a list of page tabs whose value is the selected option's label.
class SegmentedAccessible : public QAccessibleWidget {
public:
    explicit SegmentedAccessible(Segmented* control)
        : QAccessibleWidget(control, QAccessible::PageTabList)
        , options_([control](qsizetype index) { return new OptionAccessible(control, index); })
    {
    }

    Segmented* control() const { return static_cast<Segmented*>(widget()); }

    QAccessibleInterface* parent() const override { return parentOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const qsizetype index = control()->selectedIndex();
            return index < 0 ? QString() : control()->options()[index].label;
        }
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QStringList labels;
            for (const Segmented::Option& option : control()->options())
                labels.append(option.label);
            return labels.join(QStringLiteral(", "));
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(control()->options().size()); }
    QAccessibleInterface* child(int index) const override { return options_.at(index, childCount()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return options_.indexOf(child, childCount());
    }

private:
    mutable PartInterfaces options_;
};

// A slider that tells the words shown for its position, where the screen shows some.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(KitSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    KitSlider* slider() const { return static_cast<KitSlider*>(widget()); }

    QAccessibleInterface* parent() const override { return parentOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slider()->valueText().isEmpty() ? QString::number(slider()->value()) : slider()->valueText();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }
};

QAccessibleInterface* kitInterface(const QString&, QObject* object)
{
    if (isText(object))
        return new TextAccessible(static_cast<QWidget*>(object));
    if (auto* control = qobject_cast<Segmented*>(object))
        return new SegmentedAccessible(control);
    if (auto* slider = qobject_cast<KitSlider*>(object))
        return new SliderAccessible(slider);
    if (qobject_cast<DrawnItems*>(object))
        return Kit::itemsInterface(static_cast<QWidget*>(object));
    if (QAccessibleInterface* announcement = Kit::announcementInterface(object))
        return announcement;
    if (isKitButton(object) || (object->isWidgetType() && Kit::isRow(static_cast<QWidget*>(object))))
        return new HolderAccessible(static_cast<QWidget*>(object));
    if (object->isWidgetType() && Kit::isPageTabList(static_cast<QWidget*>(object)))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
    // The forms of a screen's body (an empty state, a list) are laid out in a stack, which is no
    // object of its own to a reader: Qt's "layered pane" would be read before every row.
    if (auto* stack = qobject_cast<QStackedWidget*>(object))
        return new QAccessibleWidget(stack, QAccessible::Client);
    return nullptr;
}

// What tells a change of `part` of this `kind`: for words, the button or row they are drawn on,
// or the text itself on none; for a tick box's mark or reach, the row it ticks.
QWidget* tellerOf(QWidget* part, Kit::ShownChange::Kind kind)
{
    if (kind != Kit::ShownChange::Kind::words)
        return holderOf(part);
    if (isHolder(part))
        return part;
    QWidget* holder = holderOf(part);
    return holder ? holder : part;
}

} // namespace

namespace Kit {

void installAccessibility()
{
    QAccessible::installFactory(kitInterface);
    gatherWidgetChanges();
    installKeyboard();
    installFocusKeeper();
}

ShownChange::ShownChange(QWidget* part, Kind kind)
    : part_(part)
    , kind_(kind)
    // Texts change with every sample of a live screen; finding whose words they are is only
    // worth it while something listens.
    , teller_(QAccessible::isActive() ? tellerOf(part, kind) : nullptr)
{
    // What it shows now is what a reader has been told: the change is measured against that.
    if (teller_)
        rememberTold(teller_);
}

ShownChange::~ShownChange()
{
    if (!teller_)
        return;
    if (kind_ != Kind::words) {
        noteChange(teller_, kind_ == Kind::mark ? Told::checked : Told::reach);
        return;
    }
    // A text on no button or row is named by its words; words a button or row paints itself
    // describe it; a text drawn on one names it when it comes first there (and it has no title of
    // its own), else describes it.
    bool named = !isHolder(part_);
    if (teller_ != part_) {
        const auto* button = qobject_cast<const QAbstractButton*>(teller_);
        const QString words = wordsOf(part_);
        named = (!button || button->text().isEmpty()) && !words.isEmpty() && shownWords(teller_).value(0) == words;
    }
    noteChange(teller_, named ? Told::name : Told::description);
}

void announceItemsChange(QWidget* widget)
{
    noteChange(widget, Told::items);
}

} // namespace Kit
