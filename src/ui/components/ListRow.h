#pragma once

#include "ui/components/HoverButton.h"

class QHBoxLayout;

// A full-width list row that takes clicks anywhere on it and lightens while the pointer is over
// it. Its parts sit in `row()`; one of them may be shown only while the pointer is over the row.
class ListRow : public HoverButton {
    Q_OBJECT
public:
    explicit ListRow(int height, QWidget* parent = nullptr);

    QHBoxLayout* row() const { return row_; }
    // Adds a part that only shows what it holds: clicks on it go to the row.
    void addPassive(QWidget* part, int stretch = 0, Qt::Alignment alignment = {});
    // `part` (already in the row) is shown only while the pointer is over the row.
    void setHoverOnly(QWidget* part);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QHBoxLayout* row_;
    QWidget* hoverOnly_ = nullptr;
};
