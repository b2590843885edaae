#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class KitText;
class SymbolView;

// One line of a settings list: symbol, title over a wrapping detail, and a control at the
// right. It has no background of its own.
class SettingRow : public QWidget {
    Q_OBJECT
public:
    SettingRow(const QString& icon, const QColor& color, const QString& title, const QString& detail, QWidget* control,
               QWidget* parent = nullptr);

    void setDetail(const QString& detail);
    void setSymbol(const QString& icon, const QColor& color);

private:
    SymbolView* symbol_;
    KitText* detail_;
};
