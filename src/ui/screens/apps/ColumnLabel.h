#pragma once

#include <QWidget>

class KitText;

// A column's caption over the application list: upper case, spaced out, in the faintest text.
class ColumnLabel : public QWidget {
    Q_OBJECT
public:
    explicit ColumnLabel(const QString& text, Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);
};
