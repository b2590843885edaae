#pragma once

#include <QString>
#include <QWidget>

class KitText;

// An upper-case caption in the label font, with an optional symbol before it.
class SectionLabel : public QWidget {
    Q_OBJECT
public:
    explicit SectionLabel(const QString& text, const QString& icon = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    // What is drawn: the text in capitals.
    QString shownText() const;
    // Lets the caption shrink to this fraction of its size before it is cut.
    void setMinimumScale(qreal scale);

private:
    KitText* text_;
};
