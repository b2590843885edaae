#include "ui/components/Panel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Where the panel's rounded outline and its border can touch a pixel: a strip along each edge
// and the corner squares. A repaint that misses it (a meter easing in a row) lies where the
// panel is flat fill under no border.
bool touchesEdge(const QRegion& region, const QSize& size, qreal radius)
{
    constexpr int strip = 2;
    const int corner = int(std::ceil(radius)) + strip;
    const int w = size.width(), h = size.height();
    QRegion edge;
    edge += QRect(0, 0, w, strip);
    edge += QRect(0, h - strip, w, strip);
    edge += QRect(0, 0, strip, h);
    edge += QRect(w - strip, 0, strip, h);
    edge += QRect(0, 0, corner, corner);
    edge += QRect(w - corner, 0, corner, corner);
    edge += QRect(0, h - corner, corner, corner);
    edge += QRect(w - corner, h - corner, corner, corner);
    return region.intersects(edge);
}

} // namespace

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
    void paintEvent(QPaintEvent* event) override
    {
        if (!touchesEdge(event->region(), size(), style_.radius))
            return;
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

void Panel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The painter is clipped to the repainted region; inside the edge the rounded fill is flat.
    if (touchesEdge(event->region(), size(), style_.radius))
        style_.paintFill(painter, QRectF(rect()));
    else
        painter.fillRect(rect(), style_.fill);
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
