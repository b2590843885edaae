#pragma once

#include "ui/components/HoverButton.h"

#include <QColor>
#include <QFont>
#include <QString>

// The app's filled button, 34 points high. Its whole rectangle takes clicks (`clicked()`);
// a disabled one is drawn at 0.45 opacity and ignores them.
class KitButton : public HoverButton {
    Q_OBJECT
public:
    enum class Kind { primary, secondary, gold, danger };
    Q_ENUM(Kind)

    // With `fill` the button stretches to the width offered and centres its content.
    KitButton(const QString& title, const QString& icon, Kind kind, bool fill = false, QWidget* parent = nullptr);

    void setTitle(const QString& title);

    // The colours a button of `kind` is drawn in: its fill, translucent under the pointer, and the
    // colour of its title and symbol.
    struct Look {
        QColor fill;
        QColor content;
    };
    static Look look(Kind kind, bool hovering);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal contentWidth() const;

    QString icon_;
    Kind kind_;
    QFont titleFont_;
};
