/*
 * Builds the fixed-size groups that stand in a page header: a row of given controls, and a run
 * button made of two buttons in one place.
 */
#include "ui/components/HeaderControls.h"

#include "ui/components/KitButton.h"

#include <QHBoxLayout>

namespace {

// Siblings in the page header's row stand as far apart as the header's own parts.
constexpr int kHeaderSpacing = 14;

} // namespace

// The box comes back without a parent, for the caller to place; adding the controls to its row
// makes them its children.
QWidget* headerControls(const QList<QWidget*>& controls)
{
    auto* box = new QWidget;
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kHeaderSpacing);
    for (QWidget* control : controls)
        row->addWidget(control);
    return box;
}

RunButton::RunButton(const QString& firstTitle, const QString& againTitle, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , first_(new KitButton(firstTitle, icon, KitButton::Kind::primary))
    , again_(new KitButton(againTitle, icon, KitButton::Kind::secondary))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(first_);
    row->addWidget(again_);
    // A click on either form leaves as the same signal, so listeners need not know which one
    // shows.
    for (KitButton* button : {first_, again_})
        connect(button, &KitButton::clicked, this, &RunButton::clicked);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The constructor hides neither form, so this must be called before the widget is shown. Both are
// enabled or disabled together, whichever is visible.
void RunButton::setState(bool done, bool running)
{
    first_->setVisible(!done);
    again_->setVisible(done);
    first_->setEnabled(!running);
    again_->setEnabled(!running);
}
