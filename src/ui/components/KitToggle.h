#pragma once

#include <QAbstractButton>

class Transition;

// An on/off switch tinted with the accent colour. It is a checkable button: `isChecked()`,
// `setChecked()` and `toggled(bool)` carry its state; a click flips it.
class KitToggle : public QAbstractButton {
    Q_OBJECT
public:
    // The platform's control sizes the switch is drawn in.
    enum class Size { regular, small };

    explicit KitToggle(bool on = false, Size size = Size::regular, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;

private:
    QSizeF track_;
    // The side the knob rests on; Qt reports every setChecked, also one that changes nothing, and
    // only a real change may slide the knob.
    bool restingOn_ = false;
    Transition* transition_ = nullptr;
};
