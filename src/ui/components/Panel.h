#pragma once

#include "ui/Theme.h"

#include <QWidget>

class PanelBorder;

// The card look given to a content widget: the panel fills its rounded shape with `fill`,
// clips the content to that shape and draws the hairline border over the content's edge.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel(qreal radius, const QColor& fill, QWidget* content = nullptr, QWidget* parent = nullptr);

    // Replaces the content (the old one is deleted); it fills the panel.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    const PanelStyle& style() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clipContent();

    PanelStyle style_;
    QWidget* content_ = nullptr;
    PanelBorder* border_;
};
