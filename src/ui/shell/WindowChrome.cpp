/*
 * Gives a frameless window its resize edges, its controls and the areas that drag it. One event
 * filter serves both the window and the move areas: window events place or restack the edges and
 * controls and are passed on, while mouse events on a move area go through a press, move and
 * release sequence held in pressedAt_. The window system does the moving and resizing itself, so
 * no geometry is tracked here during a drag.
 */
#include "ui/shell/WindowChrome.h"

#include "ui/shell/WindowControls.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kEdge = 4;
constexpr int kCorner = 10;

// An invisible strip along one side or corner of the window that resizes it from there.
class ResizeEdge : public QWidget {
public:
    ResizeEdge(Qt::Edges edges, QWidget* window)
        : QWidget(window)
        , edges_(edges)
    {
        setCursor(cursorFor(edges));
    }

    Qt::Edges edges() const { return edges_; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        // The native handle belongs to the top-level widget, hence window(); it is null until the
        // native window is created.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemResize(edges_);
        event->accept();
    }

private:
    static Qt::CursorShape cursorFor(Qt::Edges edges)
    {
        // Corners are compared whole and first: each also holds a left or right edge, so the
        // horizontal test below would match it.
        if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
            return Qt::SizeFDiagCursor;
        if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
            return Qt::SizeBDiagCursor;
        if (edges & (Qt::LeftEdge | Qt::RightEdge))
            return Qt::SizeHorCursor;
        return Qt::SizeVerCursor;
    }

    Qt::Edges edges_;
};

} // namespace

WindowChrome::WindowChrome(QWidget* window)
    : QObject(window)
    , window_(window)
{
    // Changing a window flag hides a window already on screen, which is why the constructor has to
    // run before the first show.
    window_->setWindowFlag(Qt::FramelessWindowHint);
    controls_ = new WindowControls(window_, window_);
    controls_->move(0, 0);
    for (Qt::Edges edges : {Qt::Edges(Qt::TopEdge), Qt::Edges(Qt::BottomEdge), Qt::Edges(Qt::LeftEdge),
                            Qt::Edges(Qt::RightEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
                            Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge})
        edges_.append(new ResizeEdge(edges, window_));
    // The controls lie over the left end of the bar and get the presses between their buttons, so
    // they have to be a move area themselves.
    addMoveArea(controls_);
    // Installed only once controls_ is set: adding the controls and edges sends ChildAdded, which
    // would have raiseAboveContent() use the pointer too early.
    window_->installEventFilter(this);
    placeEdges();
    raiseAboveContent();
}

void WindowChrome::addMoveArea(QWidget* area)
{
    // Adding an area twice does no harm: the set holds it once, and Qt does not call a filter
    // twice for being installed again.
    moveAreas_.insert(area);
    area->installEventFilter(this);
}

void WindowChrome::toggleZoom(QWidget* window)
{
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event)
{
    // The window is tested first and its events are never taken, so it cannot serve as a move area
    // itself.
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // A child added later is stacked above ours; put ours back on top.
            if (static_cast<QChildEvent*>(event)->child()->isWidgetType())
                raiseAboveContent();
            break;
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            placeEdges();
            raiseAboveContent();
            break;
        default:
            break;
        }
        return false;
    }
    if (moveAreas_.contains(watched))
        return handleMoveArea(event);
    return false;
}

// Presses that reach an area itself fell on an empty part of it: buttons keep their own.
bool WindowChrome::handleMoveArea(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        pressedAt_ = mouse->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        // The move starts only once the pointer has travelled, so a double click still arrives.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Without a recorded press the drag began elsewhere or has already been handed over.
        if (!pressedAt_ || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // With a start distance of 10, a pointer moved by (6, 3) has gone 9 and waits; at (6, 4)
        // the move starts.
        if ((mouse->globalPosition() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return true;
        // Forgotten before the hand-over, as the window system may keep the release to itself and
        // a stale press would start another move.
        pressedAt_.reset();
        if (QWindow* handle = window_->windowHandle())
            handle->startSystemMove();
        return true;
    }
    case QEvent::MouseButtonRelease:
        pressedAt_.reset();
        return false;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        pressedAt_.reset();
        toggleZoom(window_);
        return true;
    }
    default:
        return false;
    }
}

void WindowChrome::placeEdges()
{
    const int w = window_->width();
    const int h = window_->height();
    // A maximised or full-screen window has no edges to drag.
    const bool resizable = !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    // In a window of 800 by 600 the top edge is 780 by 4 at (10, 0), the left edge 4 by 580 at (0,
    // 10) and the bottom right corner 10 by 10 at (790, 590), so none overlap. Below 20 pixels the
    // sides shrink to nothing instead of going negative.
    for (QWidget* widget : edges_) {
        // The cast holds because the constructor puts nothing but ResizeEdge objects in edges_.
        const Qt::Edges edges = static_cast<ResizeEdge*>(widget)->edges();
        const bool corner = (edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge));
        QRect area;
        if (corner) {
            area = QRect(edges & Qt::LeftEdge ? 0 : w - kCorner, edges & Qt::TopEdge ? 0 : h - kCorner, kCorner,
                         kCorner);
        } else if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
            area = QRect(kCorner, edges & Qt::TopEdge ? 0 : h - kEdge, qMax(0, w - 2 * kCorner), kEdge);
        } else {
            area = QRect(edges & Qt::LeftEdge ? 0 : w - kEdge, kCorner, kEdge, qMax(0, h - 2 * kCorner));
        }
        widget->setGeometry(area);
        widget->setVisible(resizable);
    }
}

void WindowChrome::raiseAboveContent()
{
    // The edges go last and so lie above the controls: a press in the top left corner resizes the
    // window.
    controls_->raise();
    for (QWidget* edge : edges_)
        edge->raise();
}
