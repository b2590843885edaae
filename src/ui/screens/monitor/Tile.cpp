/*
 * Provides the building blocks of a Monitor tile: the card itself, a large figure, a caption, a
 * history strip and a padded frame for a meter. A tile is built with an empty body, and its parts
 * are then stacked into it through addContent in call order. The parts hold their own widgets and
 * are updated in place by their setters, so new readings need no new layout. The history strip is
 * the exception: it positions its children by hand, because the line's width depends on how many
 * values it holds.
 */
#include "ui/screens/monitor/Tile.h"

#include "ui/Theme.h"
#include "ui/components/FigureText.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/Rule.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/Sparkline.h"
#include "ui/components/SymbolView.h"
#include "ui/screens/monitor/MonitorDisplay.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

Tile::Tile(const QString& label, const QString& icon, const QColor& color, QWidget* parent)
    : Panel(12, Theme::panel, nullptr, parent)
    , iconTile_(new IconTile(icon, color, 24))
{
    // Panel is constructed without content, since this column does not exist yet at that point;
    // setContent hands it over once it is built.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* top = new QWidget;
    top->setFixedHeight(24);
    top_ = new QHBoxLayout(top);
    top_->setContentsMargins(0, 0, 0, 0);
    top_->setSpacing(10);
    top_->addWidget(iconTile_);
    top_->addWidget(new SectionLabel(label));
    top_->addSpacerItem(flexibleSpace(6, 10));
    column->addWidget(top);

    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(6);
    column->addLayout(body_);
    // Spare height collects below the body, so the parts stay near the top row. Of the 126 points,
    // margins of 24, the top row's 24 and the gap of 8 leave at most 70 for them.
    column->addStretch(1);

    setContent(content);
    setFixedHeight(fixedHeight);
    // Ignored makes layouts disregard the preferred width, so a tile with long text takes no room
    // from its neighbours.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void Tile::setIcon(const QString& icon)
{
    iconTile_->setSymbol(icon);
}

void Tile::setColor(const QColor& color)
{
    iconTile_->setColor(color);
}

void Tile::setAccessory(QWidget* accessory)
{
    // Accessories go after the flexible space, which keeps them at the right end; several would
    // stand side by side in call order.
    top_->addWidget(accessory);
}

void Tile::addContent(QWidget* part)
{
    body_->addWidget(part);
}

QSize Tile::sizeHint() const
{
    return QSize(160, fixedHeight);
}

BigValue::BigValue(QWidget* parent)
    : QWidget(parent)
    , icon_(new SymbolView({}, 14, QFont::Bold, Theme::textSecondary))
    , text_(new FigureText({}, Font::system(22, QFont::ExtraBold, true), Theme::textPrimary))
    , unit_(new KitText({}, Font::system(13), Theme::textSecondary))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Box layouts cannot align baselines: the smaller texts sit on the large figure's baseline
    // by standing on a margin as high as the difference of the descents.
    const qreal valueDescent = QFontMetricsF(text_->font()).descent();
    // With descents of 5.3 for the figure and 3.1 for the unit, the margin is 2.2, rounded to 2.
    // The clamp at 0 matters when the smaller text has the larger descent.
    const auto lift = [valueDescent](QWidget* widget, qreal descent) {
        widget->setContentsMargins(0, 0, 0, int(std::lround(std::max(0.0, valueDescent - descent))));
    };
    lift(unit_, QFontMetricsF(unit_->font()).descent());
    // The symbol is given a set descent of 3 instead of one measured from a font.
    lift(icon_, 3);
    row->addWidget(icon_, 0, Qt::AlignBottom);
    row->addWidget(text_, 0, Qt::AlignBottom);
    row->addWidget(unit_, 0, Qt::AlignBottom);
    row->addStretch(1);
    // Both stay hidden until set() supplies them, so they take no space beside the figure.
    icon_->hide();
    unit_->hide();
}

void BigValue::set(const QString& text, const std::optional<QString>& unit, const std::optional<QString>& icon)
{
    text_->setText(text);
    unit_->setText(unit.value_or(QString()));
    unit_->setVisible(unit.has_value());
    // Each call replaces the whole state: a unit or symbol left out is hidden, even if an earlier
    // call showed it. The hidden symbol keeps its last image.
    if (icon)
        icon_->setSymbol(*icon);
    icon_->setVisible(icon.has_value());
}

Caption::Caption(const std::optional<QString>& icon, QWidget* parent)
    : QWidget(parent)
    , text_(new FigureText({}, Font::system(12.5), Theme::textSecondary))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The symbol is fixed at construction, so no member keeps it; only the text can change later.
    if (icon)
        row->addWidget(new SymbolView(*icon, 10, QFont::Bold, Theme::textSecondary));
    row->addWidget(text_, 1);
}

void Caption::setText(const QString& text)
{
    text_->setText(text);
}

History::History(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , line_(new Sparkline({}, color, std::nullopt, this))
    , rule_(new Rule(this))
{
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void History::set(const QList<double>& values, std::optional<double> ceiling)
{
    // The count must be compared before values_ is overwritten, and place() must run after, as
    // lineArea() reads the new count. Any change of count, up or down, moves the line; new values
    // in the same number leave its geometry alone.
    const bool grew = values.size() != values_.size();
    values_ = values;
    line_->setValues(values);
    line_->setCeiling(ceiling);
    if (grew)
        place();
}

void History::setColor(const QColor& color)
{
    line_->setColor(color);
}

QRect History::lineArea() const
{
    // The line is anchored at the right edge: for a strip 200 wide and a share of 0.25 it is 50
    // wide and starts at 150.
    const int lineWidth = int(std::lround(width() * MonitorDisplay::historyShare(values_.size())));
    return QRect(width() - lineWidth, 0, lineWidth, height());
}

void History::resizeEvent(QResizeEvent*)
{
    // There is no layout to move the children, so a resize has to place them; this also gives them
    // their first geometry.
    place();
}

void History::place()
{
    line_->setGeometry(lineArea());
    // In a strip 22 high the rule lies at y 21, over the bottom pixel row of the line's area.
    rule_->setGeometry(0, height() - 1, width(), 1);
}

QWidget* tileMeter(QWidget* meter)
{
    auto* frame = new QWidget;
    auto* column = new QVBoxLayout(frame);
    // Together with the body's spacing of 6, a meter between two parts stands 9 points from each.
    column->setContentsMargins(0, 3, 0, 3);
    column->setSpacing(0);
    column->addWidget(meter);
    return frame;
}
