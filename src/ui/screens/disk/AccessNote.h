#pragma once

#include <QStringList>
#include <QWidget>

class ElidedText;
class LinkButton;

// The line under every mode of the Disk screen that names the folders the measurement left
// out or was refused, and offers to grant full disk access where the app lacks it.
class AccessNote : public QWidget {
    Q_OBJECT
public:
    explicit AccessNote(QWidget* parent = nullptr);

    // Shows the note for these folders (hidden when both lists are empty); asks again whether
    // the app has full disk access.
    void setFolders(const QStringList& skipped, const QStringList& denied);

private:
    ElidedText* text_;
    LinkButton* grant_;
};
