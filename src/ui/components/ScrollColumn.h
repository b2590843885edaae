#pragma once

#include <QList>
#include <QScrollArea>

class QVBoxLayout;

// A vertically scrolling list of rows, each followed by a rule, over the card beneath it.
class ScrollColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollColumn(QWidget* parent = nullptr);

    // Gives any scrolling area this list's slim indicator in place of the toolkit's bar with
    // arrow buttons, which a card's rounded corner would cut.
    static void useSlimIndicator(QAbstractScrollArea& area);

    // Shows `rows` in order, taking them over; rows shown before and not given again are deleted.
    void setRows(const QList<QWidget*>& rows);
    const QList<QWidget*>& rows() const { return rows_; }
    // Whether the last row is followed by a rule too (it is unless told); applies from the next
    // setRows.
    void setRuleAfterLast(bool shown);

private:
    QWidget* list_;
    QVBoxLayout* column_;
    QList<QWidget*> rows_;
    bool ruleAfterLast_ = true;
};
