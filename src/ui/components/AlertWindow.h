#pragma once

#include <QDialog>
#include <QString>

#include <optional>

// The window of the kit's alert: the title over the message, then the buttons at the right, the
// cancelling one focused. Escape and the window's close button cancel. It is a dialog named by
// its title and described by its message, and screen readers speak it as it opens.
class AlertWindow : public QDialog {
    Q_OBJECT
public:
    // The button that accepts is given by `confirmTitle`; without one, the cancelling button is
    // all there is. A destructive going-ahead button is drawn as such.
    AlertWindow(QWidget* parent, const QString& title, const QString& message, const QString& cancelTitle,
                const std::optional<QString>& confirmTitle, bool destructive);

protected:
    void showEvent(QShowEvent* event) override;
};
