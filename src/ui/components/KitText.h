#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>

// A painted text in one font and colour. One line by default: too long a line first shrinks
// down to the minimum scale, then is cut with an ellipsis. With wrapping it breaks into lines
// (at most `maxLines`, the last cut with an ellipsis) and reports the height they need.
class KitText : public QWidget {
    Q_OBJECT
public:
    KitText(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // 0 means as many lines as the text needs.
    void setWrapping(int maxLines = 0);
    void setCentered(bool centered);
    // The smallest fraction of its size a one-line text may shrink to before it is cut.
    void setMinimumScale(qreal scale);
    // The last `characters` of a one-line text stay whole when it is cut (see Kit::elided).
    void setKeptEnding(qsizetype characters);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList wrappedLines(qreal width) const;
    qreal naturalWidth() const;
    void updateSizePolicy();
    void forgetMeasures();

    QString text_;
    QColor color_;
    bool wrapping_ = false;
    int maxLines_ = 0;
    bool centered_ = false;
    qreal minimumScale_ = 1.0;
    qsizetype keptEnding_ = 0;
    // Measures of the current text, font and wrapping: a layout asks for them many times over
    // for one change, and shaping the text again each time was most of what a live screen cost.
    mutable std::optional<qreal> naturalWidth_;
    mutable QHash<int, int> wrappedHeights_; // by the width laid out at
};
