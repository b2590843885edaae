/*
 * Puts a symbol, a frameless line edit and a clear button in a row on a rounded panel that
 * paintEvent draws. The line edit holds the text, and text and setText go straight to it. Its
 * textChanged signal drives the rest: typing, setText and the clear button lead to the same
 * handler, which shows or hides the button and passes the text on.
 */
#include "ui/components/SearchField.h"

#include "ui/Theme.h"
#include "ui/components/HoverButton.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/SymbolView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

class ClearButton : public HoverButton {
public:
    ClearButton()
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Clear"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Kit::drawSymbol(painter, QStringLiteral("xmark.circle.fill"), QRectF(rect()).center(), 12, QFont::Normal,
                        Theme::textTertiary);
    }
};

} // namespace

SearchField::SearchField(const QString& prompt, Size size, QWidget* parent)
    : QWidget(parent)
    , edit_(new QLineEdit)
    , clear_(new ClearButton)
{
    const bool small = size == Size::small;
    setFixedHeight(small ? 30 : 34);
    edit_->setFrame(false);
    edit_->setFont(Font::system(small ? 13 : 13.5));
    edit_->setPlaceholderText(prompt);
    // The placeholder goes away once there is text; the accessible name still tells a screen
    // reader what the field is for.
    edit_->setAccessibleName(prompt);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, Theme::textPrimary);
    palette.setColor(QPalette::PlaceholderText, Theme::textTertiary);
    // A transparent base lets the panel painted by this widget show through the edit.
    palette.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(palette);
    // On macOS the edit would otherwise draw the system's focus ring inside the panel.
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The edit starts empty and sends no textChanged for that, so the button has to be hidden
    // here.
    clear_->setVisible(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(small ? 10 : 11, 0, small ? 10 : 11, 0);
    row->setSpacing(8);
    row->addWidget(
        new SymbolView(QStringLiteral("magnifyingglass"), small ? 12 : 13, QFont::Medium, Theme::textTertiary));
    row->addWidget(edit_, 1);
    row->addWidget(clear_);

    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
    connect(clear_, &QAbstractButton::clicked, edit_, &QLineEdit::clear);
}

QString SearchField::text() const
{
    return edit_->text();
}

void SearchField::setText(const QString& text)
{
    edit_->setText(text);
}

void SearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one wide is centred on its path, so the half-pixel inset keeps the border inside: at a
    // height of 34 the path runs from 0.5 to 33.5 and the stroke from 0 to 34.
    const QPainterPath shape = Kit::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8);
    painter.fillPath(shape, Theme::raised);
    painter.setPen(QPen(Theme::line, 1));
    painter.drawPath(shape);
}
