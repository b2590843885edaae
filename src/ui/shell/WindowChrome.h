#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>

#include <optional>

class QWidget;
class WindowControls;

// The main window has no frame from the window manager: its content runs up to the top edge.
// This gives back what that frame gave: the close, minimise and zoom controls over the left end
// of the top bar, edges that resize the window, and a bar that moves it. The controls and
// edges are kept above every other child of the window, so they are drawn over the content and
// take clicks before it, whatever screen is put in later.
class WindowChrome : public QObject {
    Q_OBJECT
public:
    // Call before the window is first shown.
    explicit WindowChrome(QWidget* window);

    // A drag that starts on a part of `area` its children leave to it moves the window; a double
    // click there zooms it.
    void addMoveArea(QWidget* area);
    WindowControls* controls() const { return controls_; }

    // Maximises the window, or brings a maximised one back to its size.
    static void toggleZoom(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleMoveArea(QEvent* event);
    void placeEdges();
    void raiseAboveContent();

    QWidget* window_;
    WindowControls* controls_;
    QList<QWidget*> edges_;
    QSet<QObject*> moveAreas_;
    // Where a press on a move area began, on the screen; a drag from there moves the window.
    std::optional<QPointF> pressedAt_;
};
