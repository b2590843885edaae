#pragma once

#include <QWidget>

class QLineEdit;
class QAbstractButton;

// A search field: a magnifying glass, the text and, while there is text, a button that clears it.
// The regular size heads a screen's list; the small one sits inside a panel.
class SearchField : public QWidget {
    Q_OBJECT
public:
    enum class Size { regular, small };

    explicit SearchField(const QString& prompt, Size size = Size::regular, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QAbstractButton* clearButton() const { return clear_; }

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* edit_;
    QAbstractButton* clear_;
};
