#pragma once

#include <QList>

class QWidget;

// The layout pieces the settings panels share.
namespace SettingsRows {

// The rows one under another with a rule between neighbours.
QWidget* column(const QList<QWidget*>& rows);
// Makes `panel` fill `holder`.
void fill(QWidget* holder, QWidget* panel);

} // namespace SettingsRows
