#include "ui/screens/clean/TaskRow.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/CheckBox.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/SymbolView.h"
#include "ui/components/Transition.h"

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
    , m_state(state)
    , m_task(task)
    , m_check(new CheckBox)
    , m_checkFade(new QGraphicsOpacityEffect(m_check))
    , m_rowFade(new QGraphicsOpacityEffect(this))
    , m_rowFading(new QPropertyAnimation(m_rowFade, "opacity", this))
    , m_freedMark(new SymbolView(QStringLiteral("checkmark"), 13, QFont::DemiBold, Theme::green))
    , m_status(new KitText({}, Font::system(14.5, QFont::DemiBold), Theme::textPrimary))
    , m_spinner(new Spinner)
{
    m_check->setGraphicsEffect(m_checkFade);
    setGraphicsEffect(m_rowFade);
    // An effect renders through an off-screen copy; only a faded row needs one.
    m_rowFade->setEnabled(false);
    m_rowFading->setDuration(kFadeMs);
    m_rowFading->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_rowFading, &QPropertyAnimation::finished, this, [this] { m_rowFade->setEnabled(m_rowOpacity < 1.0); });

    auto* name = new KitText(task.name, Font::system(14.5, QFont::Medium), Theme::textPrimary);
    auto* detail = new KitText(task.detail, Font::system(12.5), Theme::textSecondary);
    // The stretches keep the two lines together, centred in the row's height.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    texts->addWidget(name);
    texts->addWidget(detail);
    texts->addStretch(1);

    // The freed bytes read as a label: a tick before the text.
    auto* status = new QHBoxLayout;
    status->setSpacing(5);
    status->addWidget(m_freedMark);
    status->addWidget(m_status);
    status->addWidget(m_spinner);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(54, 0, 18, 0);
    row->setSpacing(12);
    row->addWidget(m_check);
    row->addWidget(new IconTile(task.icon, CleanDisplay::tierLook(task.tier).color, 30));
    row->addLayout(texts, 1);
    // The flexible space between the texts and the status is at least 8 points wide, with the
    // row's spacing on both sides of it.
    row->addSpacing(8 + 12);
    row->addLayout(status);

    setText(task.name);
    setFixedHeight(54);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { m_state.toggle(m_task); });
    refresh();
}

void TaskRow::refresh()
{
    const qint64 size = m_state.size(m_task);
    const bool sized = CleanDisplay::isSized(m_task, m_state.sizes());
    const auto found = m_state.runStatus().constFind(m_task.id);
    const std::optional<TaskRunStatus> run =
        found == m_state.runStatus().constEnd() ? std::nullopt : std::optional(*found);

    m_check->setMark(m_state.selected().contains(m_task.id) ? CheckBox::Mark::on : CheckBox::Mark::off);
    m_checkOpacity = CleanDisplay::checkBoxOpacity(size);
    m_checkFade->setOpacity(m_checkOpacity);
    m_checkFade->setEnabled(m_checkOpacity < 1.0);

    m_look = CleanDisplay::status(run, sized, size);
    using Kind = CleanDisplay::Status::Kind;
    m_freedMark->setVisible(m_look.kind == Kind::freed);
    m_spinner->setVisible(m_look.kind == Kind::running);
    m_status->setVisible(m_look.kind != Kind::running);
    m_status->setFont(Font::system(m_look.fontSize, m_look.weight));
    m_status->setColor(m_look.color);
    m_status->setText(m_look.text);

    setRowOpacity(CleanDisplay::rowOpacity(sized, size, run.has_value()));
    update();
}

void TaskRow::setRowOpacity(qreal opacity)
{
    if (opacity == m_rowOpacity)
        return;
    const qreal from = m_rowFade->isEnabled() ? m_rowFade->opacity() : 1.0;
    m_rowOpacity = opacity;
    m_rowFading->stop();
    if (!Kit::animationsEnabled() || !isVisible()) {
        m_rowFade->setOpacity(opacity);
        m_rowFade->setEnabled(opacity < 1.0);
        return;
    }
    m_rowFade->setEnabled(true);
    m_rowFading->setStartValue(from);
    m_rowFading->setEndValue(opacity);
    m_rowFading->start();
}

void TaskRow::paintEvent(QPaintEvent*)
{
    if (hovering() && CleanDisplay::highlightsOnHover(m_state.size(m_task)))
        QPainter(this).fillRect(rect(), Theme::at(Qt::white, 0.03));
}
