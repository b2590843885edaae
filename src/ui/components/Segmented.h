#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class Transition;

// A row of mutually exclusive options on a raised track. Clicking an option makes its value
// the selection, easing the highlight over 0.15 s; `selectionChanged` follows every change of
// the selection, by click or by setSelection. A selection that matches no option highlights
// none. Given less room than it asks for, its options draw closer around their labels.
class Segmented : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QVariant value; // stored by selecting the option; identifies it
        QString label;
        QString icon = {};
        std::optional<int> count = std::nullopt; // shown as a small badge
    };

    Segmented(const QList<Option>& options, const QVariant& selection, QWidget* parent = nullptr);

    QVariant selection() const { return selection_; }
    const QList<Option>& options() const { return options_; }
    // The selected option's place, or -1 when the selection matches none.
    qsizetype selectedIndex() const { return indexOf(selection_); }
    QRectF optionRect(qsizetype index) const;
    void setSelection(const QVariant& value);
    // Replaces the options (for new counts, say); the selection stays.
    void setOptions(const QList<Option>& options);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The track beneath the options, and the colours of an option `level` selected, from 0 (not
    // at all) to 1 (fully): its highlight over the track, its label and symbol, and the capsule
    // behind its count.
    static QColor track();
    struct OptionLook {
        QColor highlight;
        QColor label;
        QColor countCapsule;
    };
    static OptionLook optionLook(qreal level);

signals:
    void selectionChanged(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    qsizetype indexOf(const QVariant& value) const;
    qsizetype optionAt(QPointF position) const;
    QList<QRectF> optionRects() const;
    QList<QRectF> optionRects(qreal padding) const;
    qreal optionWidth(const Option& option, qreal padding) const;
    qreal optionPadding() const;

    QList<Option> options_;
    QVariant selection_;
    qsizetype previousIndex_ = -1;
    qsizetype pressedIndex_ = -1;
    Transition* transition_;
    QFont labelFont_;
    QFont countFont_;
};
