#pragma once

#include <QLayout>
#include <QList>

// A layout that places its items left to right at their natural sizes and wraps them into
// rows, as legends need. It takes the width it is given and the height its rows use.
class Flow : public QLayout {
    Q_OBJECT
public:
    Flow(qreal spacing, qreal lineSpacing, QWidget* parent = nullptr);
    ~Flow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // With no width offered every item goes into one row.
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSizeF> itemSizes() const;

    QList<QLayoutItem*> items_;
    qreal spacing_;
    qreal lineSpacing_;
};
