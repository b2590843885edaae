#include "ui/screens/clean/TaskRow.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ElidedText.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/SymbolView.h"
#include "ui/components/kit/KitRows.h"
#include "ui/components/kit/Transition.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// The spring the flows change sizes and statuses with settles in about this time.
constexpr int kFadeMs = 350;

} // namespace

TaskRow::TaskRow(AppState& state, const CleanupTask& task, QWidget* parent)
    : HoverButton(parent)
    , state_(state)
    , task_(task)
    , check_(new CheckBox)
    , checkFade_(new QGraphicsOpacityEffect(check_))
    , rowFade_(new QGraphicsOpacityEffect(this))
    , rowFading_(new QPropertyAnimation(rowFade_, "opacity", this))
    , freedMark_(new SymbolView(QStringLiteral("checkmark"), 13, QFont::DemiBold, Theme::green))
    , status_(new KitText({}, Font::system(14.5, QFont::DemiBold), Theme::textPrimary))
    , failure_(new ElidedText({}, Font::system(13), Theme::red, Qt::ElideRight))
    , row_(new QHBoxLayout(this))
    , texts_(new QVBoxLayout)
    , statusBox_(new QHBoxLayout)
    , spinner_(new Spinner)
{
    check_->setGraphicsEffect(checkFade_);
    setGraphicsEffect(rowFade_);
    // An effect renders through an off-screen copy; only a faded row needs one.
    rowFade_->setEnabled(false);
    rowFading_->setDuration(kFadeMs);
    rowFading_->setEasingCurve(QEasingCurve::OutCubic);
    connect(rowFading_, &QPropertyAnimation::finished, this, [this] { rowFade_->setEnabled(rowOpacity_ < 1.0); });

    auto* name = new KitText(task.name, Font::system(14.5, QFont::Medium), Theme::textPrimary);
    auto* detail = new KitText(task.detail, Font::system(12.5), Theme::textSecondary);
    // The stretches keep the two lines together, centred in the row's height.
    texts_->setSpacing(2);
    texts_->addStretch(1);
    texts_->addWidget(name);
    texts_->addWidget(detail);
    texts_->addStretch(1);

    // Its width counts for nothing, so the name and detail keep theirs and the message has the
    // rest, standing at the row's end like every other status.
    failure_->setAlignment(Qt::AlignRight);
    failure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The freed bytes read as a label: a tick before the text.
    statusBox_->setSpacing(5);
    statusBox_->addWidget(freedMark_);
    statusBox_->addWidget(status_);
    statusBox_->addWidget(failure_);
    statusBox_->addWidget(spinner_);

    row_->setContentsMargins(54, 0, 18, 0);
    row_->setSpacing(12);
    row_->addWidget(check_);
    row_->addWidget(new IconTile(task.icon, CleanDisplay::tierLook(task.tier).color, 30));
    row_->addLayout(texts_, 1);
    // The flexible space between the texts and the status is at least 8 points wide, with the
    // row's spacing on both sides of it.
    row_->addSpacing(8 + 12);
    row_->addLayout(statusBox_);

    setText(task.name);
    Kit::markRow(this, task.id);
    setFixedHeight(54);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { state_.toggle(task_); });
    refresh();
}

void TaskRow::refresh()
{
    const qint64 size = state_.size(task_);
    const bool sized = CleanDisplay::isSized(task_, state_.sizes());
    const auto found = state_.runStatus().constFind(task_.id);
    const std::optional<TaskRunStatus> run
        = found == state_.runStatus().constEnd() ? std::nullopt : std::optional(*found);

    check_->setMark(state_.selected().contains(task_.id) ? CheckBox::Mark::on : CheckBox::Mark::off);
    checkOpacity_ = CleanDisplay::checkBoxOpacity(size);
    checkFade_->setOpacity(checkOpacity_);
    checkFade_->setEnabled(checkOpacity_ < 1.0);
    check_->setTickable(size > 0);

    look_ = CleanDisplay::status(run, sized, size);
    using Kind = CleanDisplay::Status::Kind;
    const bool failed = look_.kind == Kind::failed;
    freedMark_->setVisible(look_.kind == Kind::freed);
    spinner_->setVisible(look_.kind == Kind::running);
    status_->setVisible(look_.kind != Kind::running && !failed);
    status_->setFont(Font::system(look_.fontSize, look_.weight));
    status_->setColor(look_.color);
    status_->setText(failed ? QString() : look_.text);
    failure_->setVisible(failed);
    failure_->setText(failed ? look_.text : QString());
    // The whole message, however much of it the row has room for.
    setToolTip(failed ? look_.text : QString());
    row_->setStretchFactor(texts_, failed ? 0 : 1);
    row_->setStretchFactor(statusBox_, failed ? 1 : 0);

    setRowOpacity(CleanDisplay::rowOpacity(sized, size, run.has_value()));
    update();
}

void TaskRow::setRowOpacity(qreal opacity)
{
    if (opacity == rowOpacity_)
        return;
    const qreal from = rowFade_->isEnabled() ? rowFade_->opacity() : 1.0;
    rowOpacity_ = opacity;
    rowFading_->stop();
    if (!Kit::animationsEnabled() || !isVisible()) {
        rowFade_->setOpacity(opacity);
        rowFade_->setEnabled(opacity < 1.0);
        return;
    }
    rowFade_->setEnabled(true);
    rowFading_->setStartValue(from);
    rowFading_->setEndValue(opacity);
    rowFading_->start();
}

void TaskRow::paintEvent(QPaintEvent*)
{
    if (hovering() && CleanDisplay::highlightsOnHover(state_.size(task_)))
        QPainter(this).fillRect(rect(), Theme::at(Qt::white, 0.03));
}
