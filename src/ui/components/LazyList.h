#pragma once

#include <QHash>
#include <QList>
#include <QScrollArea>

#include <functional>

// A vertically scrolling list that makes widgets only for the rows in sight and a few around
// them, so a list of thousands of rows costs what a screenful does. The rows are asked for by
// index; a row's widget is kept, by its key, while it stays near the view and still shows what
// its row holds, and is deleted once it leaves. A rule may follow any row; rules are painted, so
// rows out of sight cost nothing.
class LazyList : public QScrollArea {
    Q_OBJECT
public:
    struct Rows {
        qsizetype count = 0;
        // The height of row `index`, the rule under it not included.
        std::function<int(qsizetype)> height;
        // Whether a rule follows row `index`; every row's does unless told.
        std::function<bool(qsizetype)> ruled;
        // What identifies row `index` across changes of the list; unique within it.
        std::function<QString(qsizetype)> key;
        std::function<QWidget*(qsizetype)> make;
        // Whether a widget kept under row `index`'s key still shows that row (it may bring itself
        // up to date here); one that does not is made again. Every kept widget does unless told.
        std::function<bool(QWidget*, qsizetype)> reuse;
    };

    // How far beyond the view, above and below, rows are made before they scroll in.
    static constexpr int margin = 120;

    explicit LazyList(QWidget* parent = nullptr);

    // Shows these rows; widgets already made for rows that keep their key and pass `reuse` stay.
    void setRows(Rows rows);
    qsizetype count() const { return rows_.count; }
    // The widgets made now, in list order.
    QList<QWidget*> builtRows() const;
    // The widget of row `index` when it is made now.
    QWidget* builtRow(qsizetype index) const;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // Sizes the canvas to the rows, puts the widgets kept at their places and makes those in view.
    void place();
    // Makes the rows near the view and deletes those that left it.
    void buildVisible();
    void drop(QWidget* row, bool scrolledAway);
    // The row at canvas height `y`, clamped to the list.
    qsizetype rowAt(int y) const;
    QRect rowRect(qsizetype index) const;

    Rows rows_;
    QList<int> tops_; // one more than the rows: the last is the canvas height
    QHash<QString, qsizetype> indexOf_;
    QHash<QString, QWidget*> built_;
    QWidget* canvas_;
};
