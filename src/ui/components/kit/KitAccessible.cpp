#include "ui/components/kit/KitAccessible.h"

#include "ui/components/kit/DrawnWords.h"
#include "ui/components/kit/KitKeyboard.h"

#include "ui/components/CheckBox.h"
#include "ui/components/ElidedText.h"
#include "ui/components/KitSlider.h"
#include "ui/components/KitText.h"
#include "ui/components/Segmented.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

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

// The button `widget` is drawn on: the nearest kit button above it.
QAbstractButton* ownerOf(const QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above && !above->isWindow(); above = above->parentWidget()) {
        if (isKitButton(above))
            return static_cast<QAbstractButton*>(above);
    }
    return nullptr;
}

// The parts drawn on `button` and on no button inside it, in the order they were made.
template <typename Part> QList<Part*> partsOf(const QAbstractButton* button)
{
    QList<Part*> parts;
    for (Part* part : button->findChildren<Part*>()) {
        if (ownerOf(part) == button)
            parts.append(part);
    }
    return parts;
}

QStringList shownWords(const QAbstractButton* button)
{
    QStringList words;
    for (QWidget* part : partsOf<QWidget>(button)) {
        if (isText(part) && part->isVisibleTo(button) && !wordsOf(part).isEmpty())
            words.append(wordsOf(part));
    }
    return words;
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

// A kit button: a plain button, a switch, or a row that holds a tick box and is then a check
// box. It is named with its own words, else with the first words drawn on it, else with its
// tooltip; the rest of the words on it describe it. The texts and symbols drawn on it are told
// through it, not again as children; the controls inside it are its children.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    CheckBox* box() const
    {
        const QList<CheckBox*> boxes = partsOf<CheckBox>(button());
        return boxes.isEmpty() ? nullptr : boxes.front();
    }

    QAccessible::Role role() const override { return box() ? QAccessible::CheckBox : QAccessible::Button; }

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
        } else if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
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

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return {};
        return {box() || button()->isCheckable() ? toggleAction() : pressAction()};
    }
    void doAction(const QString& action) override
    {
        if (actionNames().contains(action))
            button()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString name() const
    {
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (!button()->text().isEmpty())
            return button()->text();
        const QStringList words = shownWords(button());
        return words.isEmpty() ? widget()->toolTip() : words.front();
    }

    QString description() const
    {
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        const QString named = name();
        QStringList words = shownWords(button());
        words.removeOne(named);
        if (words.isEmpty() && widget()->toolTip() != named)
            return widget()->toolTip();
        return words.join(QStringLiteral(", "));
    }

    // The controls that sit directly on the button, such as a file row's reveal button.
    QList<QWidget*> controls() const
    {
        QList<QWidget*> all;
        for (QObject* child : widget()->children()) {
            auto* part = qobject_cast<QWidget*>(child);
            if (part && !part->isWindow() && (part->focusPolicy() & Qt::TabFocus))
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
    {
    }

    ~SegmentedAccessible() override
    {
        for (QAccessible::Id id : std::as_const(options_))
            QAccessible::deleteAccessibleInterface(id);
    }

    Segmented* control() const { return static_cast<Segmented*>(widget()); }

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
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Qt's cache owns what is registered with it; the options' interfaces go with this one.
        while (options_.size() < control()->options().size())
            options_.append(QAccessible::registerAccessibleInterface(new OptionAccessible(control(), options_.size())));
        return QAccessible::accessibleInterface(options_[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }

private:
    mutable QList<QAccessible::Id> options_;
};

// A slider that tells the words shown for its position, where the screen shows some.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(KitSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    KitSlider* slider() const { return static_cast<KitSlider*>(widget()); }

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
    if (isKitButton(object))
        return new ButtonAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

namespace Kit {

void installAccessibility()
{
    QAccessible::installFactory(kitInterface);
    installKeyboard();
}

void announceTextChange(QWidget* text)
{
    // Texts change with every sample of a live screen; finding whose words they are is only
    // worth it while something listens.
    if (!QAccessible::isActive())
        return;
    QAbstractButton* owner = ownerOf(text);
    if (!owner) {
        QAccessibleEvent named(text, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        return;
    }
    // The words are the button's: its name when they come first on it, else its description.
    const QList<QWidget*> parts = partsOf<QWidget>(owner);
    const auto first = std::find_if(parts.begin(), parts.end(), [](const QWidget* part) { return isText(part); });
    const bool naming = owner->text().isEmpty() && first != parts.end() && *first == text;
    QAccessibleEvent changed(owner, naming ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void announceMarkChange(QWidget* box)
{
    if (!QAccessible::isActive())
        return;
    QAbstractButton* owner = ownerOf(box);
    if (!owner)
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    QAccessibleStateChangeEvent event(owner, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace Kit
