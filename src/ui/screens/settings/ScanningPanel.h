#pragma once

#include <QAbstractButton>
#include <QWidget>

class Badge;
class DiskStore;
class KitButton;
class KitText;
class SettingRow;

// Whether the disk may be read everywhere, and the size from which a file counts as large.
class ScanningPanel : public QWidget {
    Q_OBJECT
public:
    // A square button of the large-file stepper: a bold symbol, faint when it cannot step.
    class StepButton : public QAbstractButton {
    public:
        explicit StepButton(const QString& icon, QWidget* parent = nullptr);
        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        QString icon_;
    };

    explicit ScanningPanel(DiskStore& disk, QWidget* parent = nullptr);

    bool hasFullAccess() const { return hasFullAccess_; }
    StepButton* minus() const { return minus_; }
    StepButton* plus() const { return plus_; }
    QString thresholdText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readAccess();
    void refresh();

    DiskStore& disk_;
    bool hasFullAccess_ = false;
    SettingRow* access_;
    Badge* granted_;
    KitButton* openSettings_;
    StepButton* minus_;
    StepButton* plus_;
    KitText* threshold_;
};
