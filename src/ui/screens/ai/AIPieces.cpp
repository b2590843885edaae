#include "ui/screens/ai/AIPieces.h"

#include "engine/ai/AICatalog.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"

#include <QHBoxLayout>

PanelMessage::PanelMessage(QWidget* parent)
    : QWidget(parent)
    , busy_(new BusyLabel({}))
    , text_(new KitText({}, Font::system(13), Theme::textSecondary))
{
    text_->setCentered(true);
    text_->setWrapping();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addStretch(1);
    layout->addWidget(busy_);
    layout->addWidget(text_);
    layout->addStretch(1);
}

void PanelMessage::show(bool busy, const QString& text)
{
    busy_->setVisible(busy);
    text_->setVisible(!busy);
    busy_->setText(text);
    text_->setText(text);
}

namespace ToolIcon {

namespace {
QHash<QString, std::optional<QString>>& cache()
{
    static QHash<QString, std::optional<QString>> icons;
    return icons;
}
} // namespace

const QHash<QString, std::optional<QString>>& lookups()
{
    return cache();
}

QWidget* make(const std::optional<AITool>& tool, qreal size)
{
    if (!tool)
        return new IconTile(QStringLiteral("server.rack"), Theme::accent, size);
    if (!cache().contains(tool->id))
        cache().insert(tool->id, AICatalog::appPath(*tool));
    // The catalog's applications are bundles of another system; without a decoder for their
    // icons the tool's own symbol stands for them.
    return new IconTile(tool->symbol, Theme::accent, size);
}

} // namespace ToolIcon
