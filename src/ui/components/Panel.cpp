#include "ui/components/Panel.h"

#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

// Drawn above the content so the border covers the content's edge.
class PanelBorder : public QWidget {
public:
    PanelBorder(const PanelStyle& style, QWidget* parent)
        : QWidget(parent)
        , style_(style)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        style_.paintBorder(painter, QRectF(rect()));
    }

private:
    const PanelStyle& style_;
};

Panel::Panel(qreal radius, const QColor& fill, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , style_ {radius, fill}
    , border_(new PanelBorder(style_, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        setContent(content);
}

void Panel::setContent(QWidget* content)
{
    delete content_;
    content_ = content;
    layout()->addWidget(content);
    // A layout shows what is added to a shown panel only on the event loop's next pass; until
    // then the panel would look empty to whoever reads the screen as soon as it has refreshed.
    if (!(content->isHidden() && content->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        content->show();
    border_->raise();
    clipContent();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style_.paintFill(painter, QRectF(rect()));
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    border_->setGeometry(rect());
    border_->raise();
    clipContent();
}

void Panel::clipContent()
{
    if (!content_)
        return;
    if (style_.radius <= 0) {
        content_->clearMask();
        return;
    }
    // A widget mask is a pixel region without antialiasing. Kept one point inside the border,
    // its steps fall under the border and the panel's own smooth edge stays the silhouette.
    // The content fills the panel, so the panel's size gives the outline in its coordinates.
    const QRectF inner = QRectF(QPointF(0, 0), size()).adjusted(1, 1, -1, -1);
    const QPainterPath outline = PanelStyle {style_.radius - 1, style_.fill}.shape(inner);
    content_->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
