#pragma once

#include <QTimer>
#include <QWidget>

class QAbstractScrollArea;

// The slim indicator of a page whose indicators are hidden: drawn over the page's right edge
// while the page is being scrolled and for a moment after, then hidden again. It takes no room
// from the page and no clicks.
class ScrollIndicator : public QWidget {
    Q_OBJECT
public:
    // How long the indicator stays after the last scroll.
    static constexpr int lingerMs = 900;

    explicit ScrollIndicator(QAbstractScrollArea& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrolled();
    void place();

    QAbstractScrollArea& area_;
    QTimer linger_;
};
