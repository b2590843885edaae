#pragma once

#include <QIcon>
#include <QRectF>
#include <QWidget>

class QPainter;

// The program's mark: the bubbles symbol in white on an accent rounded square. The top bar
// shows it at 26 points with 10 points of room after it; the tray icon is the same drawing.
class Logo : public QWidget {
    Q_OBJECT
public:
    explicit Logo(QWidget* parent = nullptr);

    // Draws the mark filling `square`; corner and symbol scale with its side.
    static void paint(QPainter& painter, const QRectF& square);
    // The program's icon (window, tray), the same picture the desktop entry names.
    static QIcon icon();

protected:
    void paintEvent(QPaintEvent* event) override;
};
