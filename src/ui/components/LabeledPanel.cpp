#include "ui/components/LabeledPanel.h"

#include "ui/components/kit/KitLayout.h"
#include "ui/components/Rule.h"
#include "ui/components/SectionLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderHeight = 50;
// The platform's standard spacing between neighbours in a row.
constexpr int kStandardSpacing = 8;

} // namespace

LabeledPanel::LabeledPanel(const QString& label, const QString& icon, bool fill, QWidget* content, QWidget* accessory,
                           QWidget* parent)
    : Panel(12, Theme::panel, nullptr, parent)
{
    auto* header = new QWidget;
    header->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 0, 18, 0);
    headerRow->setSpacing(kStandardSpacing);
    headerRow->addWidget(new SectionLabel(label, icon));
    headerRow->addStretch(1);
    if (accessory)
        headerRow->addWidget(accessory);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(new Rule);
    Kit::addTopAligned(column, content);

    setContent(body);
    // Without `fill` the policy still lets the panel grow: Qt caps a non-growing widget at a
    // height hint taken at its widest, which would cut content that wraps when narrower. A
    // column that gives it more leaves the extra room blank below the content.
    setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}
