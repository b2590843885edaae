#include "ui/components/HeaderControls.h"

#include "ui/components/KitButton.h"

#include <QHBoxLayout>

namespace {

// Siblings in the page header's row stand as far apart as the header's own parts.
constexpr int kHeaderSpacing = 14;

} // namespace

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
    , m_first(new KitButton(firstTitle, icon, KitButton::Kind::primary))
    , m_again(new KitButton(againTitle, icon, KitButton::Kind::secondary))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_first);
    row->addWidget(m_again);
    for (KitButton* button : {m_first, m_again})
        connect(button, &KitButton::clicked, this, &RunButton::clicked);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RunButton::setState(bool done, bool running)
{
    m_first->setVisible(!done);
    m_again->setVisible(done);
    m_first->setEnabled(!running);
    m_again->setEnabled(!running);
}
