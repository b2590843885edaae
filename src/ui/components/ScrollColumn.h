#pragma once

#include <QHash>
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
    // Rows shown before keep their place in the layout and their rule where the order allows, so
    // an update costs what changed rather than the whole list.
    void setRows(const QList<QWidget*>& rows);
    const QList<QWidget*>& rows() const { return rows_; }
    // Whether the last row is followed by a rule too (it is unless told); applies from the next
    // setRows.
    void setRuleAfterLast(bool shown);

private:
    // Puts `widget` at layout position `at`, moving it only when something else is there.
    void place(QWidget* widget, int at);

    QWidget* list_;
    QVBoxLayout* column_;
    QList<QWidget*> rows_;
    // The rule under each row that has one.
    QHash<QWidget*, QWidget*> rules_;
    bool ruleAfterLast_ = true;
};
