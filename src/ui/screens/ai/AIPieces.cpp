/*
 * Builds the small parts the AI panels share: header rows, tight columns, a placeholder message
 * and tool icons. Header rows and icons come back without a parent, and the layout they are added
 * to takes them over. Icon lookups go through one static hash keyed by tool id, which make() fills
 * and icons() exposes for reading.
 */
#include "ui/screens/ai/AIPieces.h"

#include "engine/ai/AICatalog.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/AppIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

// `pieces` must hold at least one widget, since takeFirst() needs one. The list is a copy, so the
// caller's own stays whole.
QWidget* AIPanels::header(QList<QWidget*> pieces, int right)
{
    auto* row = new QWidget;
    row->setFixedHeight(48);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 0, right, 0);
    layout->setSpacing(8);
    layout->addWidget(pieces.takeFirst());
    layout->addStretch(1);
    for (QWidget* piece : pieces)
        layout->addWidget(piece);
    return row;
}

QVBoxLayout* AIPanels::column(QWidget* holder)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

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

// This overload hides QWidget::show() for callers holding a PanelMessage, so the widget itself is
// shown and hidden with setVisible(). Both labels get the text, but only one is visible at a time.
void PanelMessage::show(bool busy, const QString& text)
{
    busy_->setVisible(busy);
    text_->setVisible(!busy);
    busy_->setText(text);
    text_->setText(text);
}

namespace ToolIcon {

namespace {

// Decoded large enough for the biggest tool icon on a display of twice the density.
constexpr int kIconPixels = 64;

QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> icons;
    return icons;
}

class Image : public QWidget {
public:
    Image(const QImage& image, qreal size)
        : image_(image)
    {
        // Rounded up to whole pixels: a size of 26.5 gives a widget of 27 by 27, which the image
        // is then scaled to fill.
        setFixedSize(qCeil(size), qCeil(size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), image_);
    }

private:
    QImage image_;
};

} // namespace

const QHash<QString, QImage>& icons()
{
    return cache();
}

QWidget* make(const std::optional<AITool>& tool, qreal size)
{
    if (!tool)
        return new IconTile(QStringLiteral("server.rack"), Theme::accent, size);
    // A null image is a real entry meaning "looked up, nothing found", so a missing key has to be
    // told apart from it by the iterator, not by the value.
    auto known = cache().constFind(tool->id);
    if (known == cache().constEnd()) {
        const std::optional<QString> app = AICatalog::appPath(*tool);
        known = cache().insert(tool->id, app ? AppIcon::image(*app, kIconPixels) : QImage());
    }
    if (!known->isNull())
        return new Image(*known, size);
    return new IconTile(tool->symbol, Theme::accent, size);
}

} // namespace ToolIcon
