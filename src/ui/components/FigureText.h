#pragma once

#include "ui/components/KitText.h"

// A one-line text of live figures: every digit takes the room of the widest one, so a figure
// that changes does not make the text beside it jitter. (Qt 6.4 cannot ask the font for its
// tabular figures.) Too long a text is cut with an ellipsis.
class FigureText : public KitText {
    Q_OBJECT
public:
    FigureText(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    // The width of `text` drawn this way in `font`.
    static qreal figureWidth(const QFont& font, const QString& text);
    // `text` as shown in `width`: whole when it fits, else cut with an ellipsis.
    static QString fitted(const QFont& font, const QString& text, qreal width);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
