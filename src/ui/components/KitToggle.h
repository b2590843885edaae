#pragma once

#include <QAbstractButton>

class Transition;

// An on/off switch tinted with the accent colour. It is a checkable button: `isChecked()`,
// `setChecked()` and `toggled(bool)` carry its state; a click flips it.
class KitToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit KitToggle(bool on = false, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;

private:
    Transition* transition_ = nullptr;
};
