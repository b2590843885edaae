/*
 * Lays out a one-line notice from a lock symbol, a sentence and a text button, and hands the
 * settings pane's address to the platform when the button is clicked. It reads no access state
 * itself, so showing or hiding the line is left to its owner.
 */
#include "ui/screens/apps/FullDiskAccessHint.h"

#include "platform/gui/OpenURL.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/SymbolView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>

namespace {

const QString kFullDiskAccessPane
    = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");

// A borderless text in the accent colour, clickable over its whole rectangle.
class GrantButton : public QAbstractButton {
public:
    explicit GrantButton(const QString& title)
    {
        setText(title);
        setFont(Font::system(12.5, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        // The width follows the title plus 2 pixels, so the rectangle that takes clicks ends just
        // past the text.
        return QSize(fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height());
    }

protected:
    // QAbstractButton draws nothing of its own, so the title has to be painted here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::accent);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

FullDiskAccessHint::FullDiskAccessHint(QWidget* parent)
    : QWidget(parent)
    , grant_(new GrantButton(QStringLiteral("Grant Full Disk Access to include sandboxed app data")))
{
    // A pane that cannot be opened changes nothing: the button stays for another try.
    connect(grant_, &QAbstractButton::clicked, this, [] { Platform::openURL(QUrl(kFullDiskAccessPane)); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(7);
    row->addWidget(new SymbolView(QStringLiteral("lock"), 11.5, QFont::Medium, Theme::textTertiary));
    row->addWidget(new KitText(QStringLiteral("Sizes leave out sandboxed app data in ~/Library/Containers."),
                               Font::system(12.5), Theme::textTertiary));
    row->addWidget(grant_);
    // The stretch takes the spare width, which keeps the button right beside the sentence.
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
