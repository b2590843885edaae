#pragma once

#include <QString>
#include <QWidget>

class KitText;
class QVariantAnimation;

// A small spinner, turning while shown (when animations are on).
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_;
};

// A spinner beside a short one-line text: work under way.
class BusyLabel : public QWidget {
    Q_OBJECT
public:
    explicit BusyLabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);

private:
    KitText* text_;
};
