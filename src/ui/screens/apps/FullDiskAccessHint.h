#pragma once

#include <QWidget>

class QAbstractButton;

// The line under the application list when the scan ran without Full Disk Access: what the sizes
// leave out, and a button to the settings pane that grants it.
class FullDiskAccessHint : public QWidget {
    Q_OBJECT
public:
    explicit FullDiskAccessHint(QWidget* parent = nullptr);
    QAbstractButton* grantButton() const { return grant_; }

private:
    QAbstractButton* grant_;
};
