/*
 * Reports a clean's result in a strip of fixed height: the bytes freed and the free space now,
 * both read from the state by refresh(). Showing and hiding go through setShown(), which does not
 * touch the texts, so new totals need a refresh() as well. Showing is immediate, while hiding may
 * run a height animation whose end handler does the real hide(). The dismiss button only tells the
 * state; nothing here folds the banner on that click, so the owner answers with setShown(false).
 */
#include "ui/screens/clean/DoneBanner.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/kit/KitRows.h"
#include "ui/components/KitText.h"
#include "ui/components/SymbolView.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/clean/CleanDisplay.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kHeight = 48;
constexpr int kFoldMs = 200;

// A bare "xmark" in a 24-point square; the whole square takes clicks.
class DismissButton : public QAbstractButton {
public:
    explicit DismissButton(QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Dismiss"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Kit::drawSymbol(painter, QStringLiteral("xmark"), QRectF(rect()).center(), 11, QFont::Bold,
                        Theme::textSecondary);
    }
};

} // namespace

DoneBanner::DoneBanner(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , freed_(new KitText({}, Font::system(14, QFont::DemiBold), Theme::textPrimary))
    , freeNow_(new KitText({}, Font::system(14), Theme::textSecondary))
    , folding_(new QVariantAnimation(this))
{
    folding_->setDuration(kFoldMs);
    folding_->setEasingCurve(Kit::easeOut());
    // Only the end is fixed here; setShown() sets the start from the current height before each
    // fold.
    folding_->setEndValue(0);
    connect(folding_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& height) { setFixedHeight(height.toInt()); });
    // Stopping a fold midway does not emit finished(), so a banner shown again during its fold
    // stays up. The full height comes back only after hide(), or the rows below would jump down
    // for a moment.
    connect(folding_, &QVariantAnimation::finished, this, [this] {
        hide();
        setFixedHeight(kHeight);
    });

    // A clean's result: the focus rests here once the Clean button it came from goes.
    Kit::markRestingPlace(freed_, Kit::RestingPlace::result);

    auto* dismiss = new DismissButton;
    connect(dismiss, &QAbstractButton::clicked, this, [this] { state_.dismissDone(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 18, QFont::Normal, Theme::green));
    row->addWidget(freed_);
    row->addWidget(freeNow_);
    row->addStretch(1);
    row->addWidget(dismiss);

    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

QString DoneBanner::freedText() const
{
    return freed_->text();
}

void DoneBanner::refresh()
{
    freed_->setText(CleanDisplay::freedText(state_.freedTotal()));
    freeNow_->setText(CleanDisplay::freeNowText(state_.freeSpace()));
}

void DoneBanner::setShown(bool shown)
{
    if (shown) {
        // The fold has to stop first, as its next step would shrink the height set below.
        folding_->stop();
        setFixedHeight(kHeight);
        show();
        return;
    }
    // A second call during a fold must not restart it, which would stretch the 200 ms from the
    // height reached so far.
    if (isHidden() || folding_->state() == QAbstractAnimation::Running)
        return;
    // Not hidden yet not visible means that a parent is hidden: nobody would see the fold, so it
    // is skipped.
    if (!Kit::animationsEnabled() || !isVisible()) {
        hide();
        return;
    }
    folding_->setStartValue(height());
    folding_->start();
}

void DoneBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::at(Theme::green, 0.14));
    // The rule along the bottom edge.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::line);
}
