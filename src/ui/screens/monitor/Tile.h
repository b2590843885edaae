#pragma once

#include "ui/components/Panel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class FigureText;
class IconTile;
class KitText;
class QHBoxLayout;
class QVBoxLayout;
class Rule;
class Sparkline;
class SymbolView;

// The card of one Monitor tile, 126 points high: a symbol tile and the label over a body of
// parts 6 points apart, and an optional accessory at the right end of the top row. Tiles side
// by side share a row equally.
class Tile : public Panel {
    Q_OBJECT
public:
    static constexpr int fixedHeight = 126;

    Tile(const QString& label, const QString& icon, const QColor& color, QWidget* parent = nullptr);

    void setIcon(const QString& icon);
    void setColor(const QColor& color);
    void setAccessory(QWidget* accessory);
    void addContent(QWidget* part);

    QSize sizeHint() const override;

private:
    IconTile* iconTile_;
    QHBoxLayout* top_;
    QVBoxLayout* body_;
};

// A tile's large figure, with an optional symbol before it and a unit after it.
class BigValue : public QWidget {
    Q_OBJECT
public:
    explicit BigValue(QWidget* parent = nullptr);

    void set(const QString& text, const std::optional<QString>& unit = std::nullopt,
             const std::optional<QString>& icon = std::nullopt);

private:
    SymbolView* icon_;
    FigureText* text_;
    KitText* unit_;
};

// A tile's one-line caption, with an optional small symbol before it.
class Caption : public QWidget {
    Q_OBJECT
public:
    explicit Caption(const std::optional<QString>& icon = std::nullopt, QWidget* parent = nullptr);

    void setText(const QString& text);

private:
    FigureText* text_;
};

// A history strip 22 points high over a hairline: the line grows in from the right as
// readings come, and spans the strip once a full history is held.
class History : public QWidget {
    Q_OBJECT
public:
    explicit History(const QColor& color, QWidget* parent = nullptr);

    void set(const QList<double>& values, std::optional<double> ceiling);
    void setColor(const QColor& color);
    // The part of the strip the line is drawn in.
    QRect lineArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<double> values_;
    Sparkline* line_;
    Rule* rule_;
};

// A meter with room above and below it, as tiles hold one.
QWidget* tileMeter(QWidget* meter);
