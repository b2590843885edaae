#pragma once

#include <QWidget>

class QLineEdit;
class QAbstractButton;

// The application list's search field: a magnifying glass, the text and, while there is text, a
// button that clears it.
class SearchField : public QWidget {
    Q_OBJECT
public:
    explicit SearchField(const QString& prompt, QWidget* parent = nullptr);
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
