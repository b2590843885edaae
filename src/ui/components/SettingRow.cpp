/*
 * Arranges a symbol, a title over its detail, and an optional control in one row. The symbol and
 * the detail are kept as members because setSymbol and setDetail change them later; the title is
 * fixed once built.
 */
#include "ui/components/SettingRow.h"

#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/SymbolView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSpacing = 12;
constexpr int kMinimumGap = 12;

} // namespace

SettingRow::SettingRow(const QString& icon, const QColor& color, const QString& title, const QString& detail,
                       QWidget* control, QWidget* parent)
    : QWidget(parent)
    , symbol_(new SymbolView(icon, 16, QFont::Medium, color, 22))
    , detail_(new KitText(detail, Font::system(12.5), Theme::textSecondary))
{
    detail_->setWrapping();
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleText = new KitText(title, Font::system(15, QFont::Medium), Theme::textPrimary);
    titleText->setWrapping();
    texts->addWidget(titleText);
    texts->addWidget(detail_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(kSpacing);
    row->addWidget(symbol_);
    // The texts take the spare width, which pushes the control to the right edge.
    row->addLayout(texts, 1);
    // Without a control the row ends with its texts.
    if (control) {
        // A switch or stepper has no words of its own: the row's title names it.
        auto* button = qobject_cast<QAbstractButton*>(control);
        // A name the caller has set stays, and a button with text keeps that as its name. For a
        // control that is no QAbstractButton, just the accessible name is looked at.
        if (control->accessibleName().isEmpty() && (!button || button->text().isEmpty()))
            control->setAccessibleName(title);
        // Adds 12 + 12 = 24 pixels beyond the row's own spacing.
        row->addSpacing(kMinimumGap + kSpacing);
        row->addWidget(control);
    }
}

void SettingRow::setDetail(const QString& detail)
{
    detail_->setText(detail);
}

void SettingRow::setSymbol(const QString& icon, const QColor& color)
{
    symbol_->setSymbol(icon);
    symbol_->setColor(color);
}
