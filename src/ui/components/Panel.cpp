#include "ui/components/Panel.h"

#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

// Drawn above the content so the border covers the content's edge.
class PanelBorder : public QWidget {
public:
    PanelBorder(const PanelStyle& style, QWidget* parent)
        : QWidget(parent)
        , m_style(style)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_style.paintBorder(painter, QRectF(rect()));
    }

private:
    const PanelStyle& m_style;
};

Panel::Panel(qreal radius, const QColor& fill, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_style{radius, fill}
    , m_border(new PanelBorder(m_style, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        setContent(content);
}

void Panel::setContent(QWidget* content)
{
    delete m_content;
    m_content = content;
    layout()->addWidget(content);
    m_border->raise();
    clipContent();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_style.paintFill(painter, QRectF(rect()));
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_border->setGeometry(rect());
    m_border->raise();
    clipContent();
}

void Panel::clipContent()
{
    if (!m_content)
        return;
    if (m_style.radius <= 0) {
        m_content->clearMask();
        return;
    }
    // A widget mask is a pixel region without antialiasing. Kept one point inside the border,
    // its steps fall under the border and the panel's own smooth edge stays the silhouette.
    // The content fills the panel, so the panel's size gives the outline in its coordinates.
    const QRectF inner = QRectF(QPointF(0, 0), size()).adjusted(1, 1, -1, -1);
    const QPainterPath outline = PanelStyle{m_style.radius - 1, m_style.fill}.shape(inner);
    m_content->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
