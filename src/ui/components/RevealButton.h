#pragma once

#include "ui/components/HoverButton.h"

#include <QString>
#include <QStringList>

class QObject;

// Shows the file or folder at `path` in the file manager. A failure, which leaves the user
// with nothing on screen, is written to the activity log.
void revealFile(const QString& path, QObject* context);
// Shows all of `paths` at once, selected, in the file manager; a failure is logged the same way.
void revealFiles(const QStringList& paths, QObject* context);

// The magnifying glass beside a listed file: reveals it in the file manager. Clicking it
// never reaches the row it sits in.
class RevealButton : public HoverButton {
    Q_OBJECT
public:
    explicit RevealButton(const QString& path, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
};
