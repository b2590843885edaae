/*
 * Builds the rows of the AI screen's lists as finished widgets, and draws the turning chevron of a
 * tool row. In tool and item rows the children let mouse events through, so a click lands on the
 * row's own button, except on a tool's tick box, which has a button of its own. Clicks go to the
 * store or to the caller's `setOpen`; the handlers leave the row itself as it was built. Those two
 * kinds of row also carry a "look" string, made from what they show, by which an earlier row can
 * be compared with current data.
 */
#include "ui/screens/ai/AIRows.h"

#include "engine/ai/AICatalog.h"
#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "platform/gui/Reveal.h"
#include "stores/AIStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ContextMenu.h"
#include "ui/components/ElidedText.h"
#include "ui/components/FigureText.h"
#include "ui/components/HoverButton.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitText.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/components/kit/KitRows.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/ai/AIDisplay.h"
#include "ui/screens/ai/AIPieces.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

// The start angle equals the angle of the given state, so the chevron is drawn right at whatever
// progress the unstarted transition reports.
Chevron::Chevron(bool open, QWidget* parent)
    : QWidget(parent)
    , open_(open)
    , from_(open ? 90 : 0)
    , turn_(new Transition(150, this))
{
    // A little wider than the symbol, which is taller than wide: turned down it still fits.
    setFixedSize(12, 12);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Chevron::setOpen(bool open, bool animated)
{
    // Asking for the state it already has must not restart the turn, or a chevron in mid-turn
    // would jump.
    if (open == open_)
        return;
    // The angle has to be read before open_ changes and the transition restarts, since angle()
    // depends on both. Reversed halfway through opening, the turn starts from 45 degrees and not
    // from 90. Without animation the start equals the target, so the transition still runs but the
    // angle stays put.
    from_ = animated ? angle() : (open ? 90 : 0);
    open_ = open;
    turn_->start();
}

qreal Chevron::angle() const
{
    const qreal to = open_ ? 90 : 0;
    return from_ + (to - from_) * turn_->progress();
}

void Chevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of the widget first, so that the symbol turns about its own
    // centre and not about the top left corner.
    painter.translate(QRectF(rect()).center());
    painter.rotate(angle());
    Kit::drawSymbol(painter, QStringLiteral("chevron.right"), QPointF(0, 0), 11, QFont::DemiBold, Theme::textTertiary);
}

namespace AIRows {

namespace {

QColor kindColor(AIKind kind)
{
    switch (kind) {
    case AIKind::models:
        return Theme::violet;
    case AIKind::cache:
        return Theme::blue;
    case AIKind::appData:
        return Theme::amber;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return Theme::gray;
}

// A row that reacts to clicks over its whole area and lights up under the pointer.
class RowButton : public HoverButton {
public:
    RowButton()
    {
        setCursor(Qt::PointingHandCursor);
        connect(this, &HoverButton::pressed, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Painted on the row itself, so the children are drawn on top of the highlight.
        if (hovering())
            QPainter(this).fillRect(rect(), QColor::fromRgbF(1, 1, 1, 0.03f));
    }
    void enterEvent(QEnterEvent* event) override
    {
        HoverButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        HoverButton::leaveEvent(event);
        update();
    }
};

// The tool row's tick box, taking its own clicks; the box inside only shows the mark.
class TickButton : public HoverButton {
protected:
    // Paints nothing, so that the CheckBox inside is all that is seen. As a button of its own it
    // accepts the mouse press, which therefore doesn't reach the row behind and open it.
    void paintEvent(QPaintEvent*) override {}
};

// A tick box drawn faint: ticking it does nothing from here.
void dim(CheckBox* box)
{
    // The box takes ownership of the effect, so nothing has to delete it.
    auto* effect = new QGraphicsOpacityEffect(box);
    effect->setOpacity(0.4);
    box->setGraphicsEffect(effect);
}

// `vertical` is used both above and below. With a fixed row height it decides what is left for the
// contents: a tool row of 50 with margins of 10 leaves 30, just the size of its icon.
QHBoxLayout* rowLayout(QWidget* row, int left, int right, int vertical, int spacing)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(left, vertical, right, vertical);
    layout->setSpacing(spacing);
    return layout;
}

// A line that takes what the row leaves and is shortened to fit; it never widens the row.
ElidedText* elided(const QString& content, const QFont& font, Qt::TextElideMode mode)
{
    auto* label = new ElidedText(content, font, Theme::textSecondary, mode);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

KitText* text(const QString& content, const QFont& font, const QColor& color)
{
    auto* label = new KitText(content, font, color);
    // Without this the label would be the widget under the pointer, and a click on it would first
    // go to the label and not to the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Text that keeps its full width: sizes, counts, the chevron.
KitText* fixedText(const QString& content, const QFont& font, const QColor& color)
{
    KitText* label = text(content, font, color);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

// The summary that fits: the longest of the three first.
class SummaryText : public KitText {
public:
    // `options` must run from longest to shortest, because resizeEvent() takes the first that
    // fits. An empty list is allowed and gives an empty text.
    explicit SummaryText(const QStringList& options)
        : KitText(options.value(0), Font::system(12.5), Theme::textSecondary)
        , options_(options)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setMinimumWidth(0);
        // The text's own width is ignored by the layout, so replacing the text during a resize
        // doesn't change the width the row hands out.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    // Picks the text anew for each width. With options 200, 110 and 60 wide and a width of 120,
    // the first is too long and the second is taken. If none fits, the last one stays, since it is
    // the starting choice; for an empty list value(-1) yields an empty string.
    void resizeEvent(QResizeEvent* event) override
    {
        const QFontMetricsF metrics(font());
        QString chosen = options_.value(options_.size() - 1);
        for (const QString& option : options_) {
            if (metrics.horizontalAdvance(option) <= width()) {
                chosen = option;
                break;
            }
        }
        setText(chosen);
        KitText::resizeEvent(event);
    }

private:
    QStringList options_;
};

// Figures in equal-width digits, so sizes and loads line up from row to row; trailing-aligned in a
// frame `width` wide, or at their own width when that is 0.
QWidget* figure(const QString& content, const QFont& font, const QColor& color, int width = 0)
{
    auto* label = new FigureText(content, font, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    if (width == 0)
        return label;
    // The label keeps its natural width and the stretch before it takes the rest, which pushes the
    // figure to the right edge. The frame lets the mouse through as well, or it would catch the
    // clicks the label lets pass.
    auto* frame = new QWidget;
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setFixedWidth(width);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(label);
    return frame;
}

} // namespace

// Joins the inputs of toolRow() into one string to compare. The last entry says whether the tool
// has bulk items, because that decides the tooltip, the dimming and what a tick does. Anything new
// that the row shows belongs here too, or a row kept for its unchanged look would go on showing
// the old value.
QString toolLook(const AIStore& ai, const AIToolUsage& usage)
{
    return QStringList {usage.tool.id,
                        QString::number(usage.bytes()),
                        AIDisplay::summaries(usage).join(QLatin1Char('\n')),
                        QString::number(int(ai.mark(usage))),
                        QString::number(ai.isRunning(usage.tool)),
                        QString::number(AIStore::bulkItems(usage).isEmpty())}
        .join(QLatin1Char('\n'));
}

// The counterpart for itemRow(). The selection is part of it, so ticking or unticking an item
// changes its look, as does a change of size, name or location.
QString itemLook(const AIStore& ai, const AIItem& item)
{
    return QStringList {item.id,
                        item.name,
                        QString::number(item.bytes),
                        AIDisplay::facts(item),
                        AIDisplay::location(item),
                        QString::number(int(item.kind)),
                        QString::number(ai.selection().contains(item.id))}
        .join(QLatin1Char('\n'));
}

// `ai` is kept by reference in the click handler and must outlive the row, while `usage` and
// `setOpen` are copied and may go away after the call. The mark and the bulk state are fixed when
// the row is made; both are part of the look, so a change in either calls for a new row.
QWidget* toolRow(AIStore& ai, const AIToolUsage& usage, bool open, std::function<void(std::optional<bool>)> setOpen)
{
    auto* row = new RowButton;
    Kit::markRow(row, usage.tool.id);
    row->setFixedHeight(toolRowHeight);
    row->setProperty("look", toolLook(ai, usage));
    QHBoxLayout* layout = rowLayout(row, 18, 18, 10, 12);
    const bool bulk = !AIStore::bulkItems(usage).isEmpty();
    const CheckMark mark = ai.mark(usage);

    auto* tick = new TickButton;
    tick->setCursor(Qt::PointingHandCursor);
    auto* tickLayout = new QHBoxLayout(tick);
    tickLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = new CheckBox(mark);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    tickLayout->addWidget(box);
    tick->setToolTip(bulk ? QStringLiteral("Ticks this tool's models and caches. App data is ticked on its own row.")
                          : QStringLiteral("This tool only has app data. Tick it on its own row."));
    // Faint only when a click would merely open the row. A tool with app data alone whose item is
    // ticked keeps a full-strength box, since a click on it then reaches the store.
    if (!bulk && mark == CheckMark::off)
        dim(box);
    // With models or caches present, or with something already ticked, the click is a toggle in
    // the store. What remains is a tool with app data only and nothing ticked: there the row
    // opens, so that the user can tick the item on its own row.
    QObject::connect(tick, &QAbstractButton::clicked, row, [&ai, usage, bulk, mark, setOpen] {
        if (mark != CheckMark::off || bulk)
            ai.toggle(usage);
        else
            setOpen(true);
    });
    layout->addWidget(tick);
    QWidget* icon = ToolIcon::make(usage.tool, 30);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(icon);
    layout->addWidget(fixedText(usage.tool.name, Font::system(15, QFont::DemiBold), Theme::textPrimary));
    // The summary alone has a stretch factor, so it takes the free width while name, badge, size
    // and chevron keep theirs.
    layout->addWidget(new SummaryText(AIDisplay::summaries(usage)), 1);
    layout->addSpacing(8);
    if (ai.isRunning(usage.tool)) {
        auto* running = new Badge(QStringLiteral("Running"), Theme::green);
        running->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(running);
    }
    layout->addWidget(figure(Format::bytes(usage.bytes()), Font::system(15, QFont::DemiBold), Theme::textPrimary));
    layout->addWidget(new Chevron(open));
    // No value means toggle, so the handler need not know whether the row is open at the moment of
    // the click.
    QObject::connect(row, &QAbstractButton::clicked, row, [setOpen] { setOpen(std::nullopt); });
    return row;
}

// The box is only a picture of the selection at the time of making; the whole row is the button.
// `item` is copied into the handler, but `ai` is held by reference and must outlive the row.
QWidget* itemRow(AIStore& ai, const AIItem& item)
{
    auto* row = new RowButton;
    Kit::markRow(row, item.id);
    row->setFixedHeight(itemRowHeight);
    row->setProperty("look", itemLook(ai, item));
    // The wider left margin, 48 against 18, sets the items in under their tool.
    QHBoxLayout* layout = rowLayout(row, 48, 40, 7, 12);
    auto* box = new CheckBox(ai.selection().contains(item.id) ? CheckMark::on : CheckMark::off);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An item that can't be ticked gets a faint box here, and further down no click handler and a
    // plain arrow cursor. The three belong together.
    if (!item.canBeTicked()) {
        dim(box);
        box->setTickable(false);
    }
    layout->addWidget(box);
    auto* tile = new IconTile(AIDisplay::kindSymbol(item.kind), kindColor(item.kind), 26);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(tile);

    auto* column = new QWidget;
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(text(item.name, Font::system(13.5, QFont::Medium), Theme::textPrimary));
    auto* second = new QHBoxLayout;
    second->setSpacing(0);
    second->addWidget(fixedText(AIDisplay::facts(item), Font::system(12), Theme::textSecondary));
    // The facts keep their full width and the location takes the rest. It is shortened in the
    // middle, so that both its beginning and its end stay readable.
    second->addWidget(elided(AIDisplay::location(item), Font::system(12), Qt::ElideMiddle), 1);
    lines->addLayout(second);
    layout->addWidget(column, 1);
    layout->addSpacing(8);
    auto* badge = new Badge(AIKinds::label(item.kind), kindColor(item.kind));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(badge);
    layout->addWidget(figure(Format::bytes(item.bytes), Font::system(13.5, QFont::DemiBold), Theme::textPrimary));

    if (item.canBeTicked())
        QObject::connect(row, &QAbstractButton::clicked, row, [&ai, item] { ai.toggle(item); });
    else
        row->setCursor(Qt::ArrowCursor);
    // Set for each item, whether or not it can be ticked, so revealing it in the file manager is
    // on offer for both.
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only the location is copied into the menu handlers, which run long after this function has
    // returned. The row is the context of the connection, so the handler goes when the row does.
    const QString location = item.location();
    QObject::connect(row, &QWidget::customContextMenuRequested, row, [row, location](const QPoint& at) {
        ContextMenu::popUp(row, at, [row, location](QMenu& menu) {
            menu.addAction(QStringLiteral("Show in ") + Platform::PlatformTerms::fileManager(), row,
                           [row, location] { Platform::revealInFileManager(location, row, [](bool) {}); });
        });
    });
    return row;
}

// A plain widget and not a button: the row only reports a process group and has no click of its
// own. The vertical margins set its height, together with the contents, as no fixed height is
// given.
QWidget* runningRow(const AIProcessGroup& group)
{
    auto* row = new QWidget;
    Kit::markRow(row);
    QHBoxLayout* layout = rowLayout(row, 18, 18, 7, 12);
    // The catalog lookup gives an optional tool; when it is empty, make() falls back to its
    // generic tile.
    layout->addWidget(ToolIcon::make(AICatalog::tool(group.toolID), 30));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(7);
    title->addWidget(text(group.title, Font::system(14, QFont::DemiBold), Theme::textPrimary));
    // A single process shows no count; three show "×3" after the title.
    if (group.count >= 2)
        title->addWidget(
            text(QStringLiteral("\u00d7") + QString::number(group.count), Font::system(12.5), Theme::textSecondary));
    if (group.role == AIProcessGroup::Role::mcp)
        title->addWidget(new Badge(QStringLiteral("MCP"), Theme::accent));
    title->addStretch(1);
    column->addLayout(title);
    column->addWidget(elided(group.detail, Font::system(12), Qt::ElideRight));
    layout->addLayout(column, 1);
    layout->addSpacing(8);
    // Both figures sit in frames of fixed width, 46 and 78, so the columns line up down the list
    // however many digits a value has.
    layout->addWidget(figure(AIDisplay::cpuText(group.cpu), Font::system(13.5),
                             AIDisplay::cpuIsHot(group.cpu) ? Theme::amber : Theme::textSecondary, 46));
    layout->addWidget(
        figure(AIDisplay::memoryText(group.memory), Font::system(13.5, QFont::DemiBold), Theme::textPrimary, 78));
    return row;
}

// The port, written out as text, is the key the row is marked with.
QWidget* serverRow(const AIServer& server)
{
    auto* row = new QWidget;
    Kit::markRow(row, QString::number(server.port));
    QHBoxLayout* layout = rowLayout(row, 18, 18, 8, 10);
    auto* port = text(QLatin1Char(':') + QString::number(server.port), Font::monospaced(13.5, QFont::DemiBold),
                      server.isAI ? Theme::violet : Theme::textSecondary);
    // A fixed width lets the process names start at the same place, whether the port has two
    // digits or five.
    port->setFixedWidth(58);
    layout->addWidget(port);
    layout->addWidget(text(server.process, Font::system(13.5, QFont::Medium), Theme::textPrimary));
    layout->addWidget(elided(server.label, Font::system(12.5), Qt::ElideRight), 1);
    layout->addSpacing(8);
    // Grey with a lock marks a server bound locally; the two wider bindings share amber and differ
    // in label and symbol.
    switch (server.bind) {
    case AIServer::Bind::local:
        layout->addWidget(new Badge(QStringLiteral("Local"), Theme::gray, QStringLiteral("lock")));
        break;
    case AIServer::Bind::network:
        layout->addWidget(new Badge(QStringLiteral("Network"), Theme::amber, QStringLiteral("network")));
        break;
    case AIServer::Bind::all:
        layout->addWidget(new Badge(QStringLiteral("All interfaces"), Theme::amber, QStringLiteral("globe")));
        break;
    }
    return row;
}

} // namespace AIRows
