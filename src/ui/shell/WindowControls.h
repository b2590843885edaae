#pragma once

#include "ui/components/HoverButton.h"

#include <QColor>
#include <QWidget>

// One of the three round window controls. It shows its symbol while the pointer is over the
// group, as the set reads as one control.
class WindowControlButton : public HoverButton {
    Q_OBJECT
public:
    enum class Kind { close, minimise, zoom };
    Q_ENUM(Kind)

    explicit WindowControlButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

// Close, minimise and zoom for a window without a frame of the window manager, laid out in the
// room the top bar keeps for them at its left end. Close asks the window to close, so the quit
// policy decides what that means.
class WindowControls : public QWidget {
    Q_OBJECT
public:
    explicit WindowControls(QWidget* window, QWidget* parent = nullptr);

    WindowControlButton* button(WindowControlButton::Kind kind) const;
    bool pointerInside() const { return pointerInside_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<WindowControlButton*> buttons_;
    bool pointerInside_ = false;
};
